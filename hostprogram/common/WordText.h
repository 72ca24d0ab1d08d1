// 32-bit words as the user reads and writes them, such as the host version
// word and a command's flags word: decimal, or hexadecimal after "0x". A
// leading zero does not make a number octal, so that "010" is ten on the
// command line and in a score file alike.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace hostprogram {

// Reading and writing 32-bit words.
class WordText {
 public:
  // The word a text names: decimal digits, or "0x" (or "0X") and hex digits,
  // and nothing else, at most 4294967295 (0xFFFFFFFF); none for any other
  // text.
  static std::optional<uint32_t> Read(std::string_view text);

  // "0x" and eight upper-case hex digits, such as "0x19000000".
  static std::string Hex(uint32_t word);
};

}  // namespace hostprogram
