/*
 * Reads an element's text as a plain decimal without going through floating point, so no digit is
 * rounded. Split checks the characters and cuts the number at its point; Whole and IsFraction then
 * judge the digits after it, and InRange turns whatever Whole refuses, or a value out of bounds,
 * into an error.
 */
#include "hostprogram/musicxml/XmlNumber.h"

#include <charconv>
#include <string_view>

#include "hostprogram/common/ProgramError.h"

namespace hostprogram {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

// The parts of a decimal: sign, the digits before the point and after it.
struct Decimal {
  bool negative = false;
  // Both views point into the text given to Split and own nothing, so they must not outlive it.
  std::string_view whole;
  std::string_view fraction;
};

std::optional<Decimal> Split(std::string_view text) {
  Decimal decimal;
  text = Trimmed(text);
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    decimal.negative = text.front() == '-';
    text.remove_prefix(1);
  }
  const size_t point = text.find('.');
  // Without a point the whole text lands here. "4." and ".5" pass, a lone "." does not, and a
  // second point is left in the fraction, where the digit check refuses it.
  decimal.whole = text.substr(0, point);
  if (point != std::string_view::npos) decimal.fraction = text.substr(point + 1);
  if (decimal.whole.empty() && decimal.fraction.empty()) return std::nullopt;
  for (const auto part : {decimal.whole, decimal.fraction}) {
    for (const char c : part) {
      if (!IsDigit(c)) return std::nullopt;
    }
  }
  return decimal;
}

}  // namespace

std::optional<int64_t> XmlNumber::Whole(pugi::xml_node node) {
  const auto decimal = Split(node.text().as_string());
  if (!decimal || decimal->fraction.find_first_not_of('0') != std::string_view::npos) {
    return std::nullopt;
  }
  // Text such as ".0" has no digits before the point, which from_chars would reject.
  if (decimal->whole.empty()) return 0;
  // The magnitude is read with its sign, so that the most negative number
  // reads as well.
  std::string text = decimal->negative ? "-" : "";
  // A plus sign is dropped here because from_chars accepts only a minus.
  text += decimal->whole;
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

bool XmlNumber::IsFraction(pugi::xml_node node) {
  const auto decimal = Split(node.text().as_string());
  return decimal && decimal->fraction.find_first_not_of('0') != std::string_view::npos;
}

int64_t XmlNumber::InRange(pugi::xml_node node, int64_t least, int64_t most, const Place& place) {
  const auto value = Whole(node);
  if (!value || *value < least || *value > most) {
    throw ProgramError(place(), "<" + std::string(node.name()) + "> '" +
                                    std::string(Trimmed(node.text().as_string())) +
                                    "' is not a whole number from " + std::to_string(least) +
                                    " to " + std::to_string(most));
  }
  return *value;
}

}  // namespace hostprogram
