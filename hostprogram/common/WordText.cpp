/*
 * Turns text into a 32-bit word and back; reading accepts a text only when the number uses up all
 * of it.
 */
#include "hostprogram/common/WordText.h"

#include <charconv>
#include <cstdio>
#include <system_error>

namespace hostprogram {

std::optional<uint32_t> WordText::Read(std::string_view text) {
  // A bare "0x" is too short to count as hex, so it is read as decimal, stops at the x and is
  // refused.
  const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  const std::string_view digits = hex ? text.substr(2) : text;
  if (digits.empty()) return std::nullopt;
  uint32_t word = 0;
  const char* last = digits.data() + digits.size();
  const auto [end, error] = std::from_chars(digits.data(), last, word, hex ? 16 : 10);
  // An overflow shows in error, a stray character in end: "12a" stops before the a.
  if (error != std::errc() || end != last) return std::nullopt;
  return word;
}

std::string WordText::Hex(uint32_t word) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(word));
  return text;
}

}  // namespace hostprogram
