// Numbers in the text of MusicXML elements, read strictly.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <pugixml.hpp>
#include <string>

namespace hostprogram {

// A MusicXML number is a decimal: an optional sign, digits, and optionally a
// point and more digits ("4", "-1", "480.0", "0.5"), with whitespace around
// it. Nothing else counts as a number: no exponent, no hex, no trailing
// text, so that what is read is what a musician reads in the file.
class XmlNumber {
 public:
  // The whole number an element's text is ("480.0" is 480); none for a
  // fraction, for text that is no number, and for a number beyond 64 bits.
  static std::optional<int64_t> Whole(pugi::xml_node node);

  // Whether the element's text is a decimal number with a fraction ("0.5",
  // not "1.0").
  static bool IsFraction(pugi::xml_node node);

  // Gives the place of an element for a message, made only when one is.
  using Place = std::function<std::string()>;

  // The element's whole number if it lies in least..most; throws ProgramError
  // at place ("<octave> '12' is not a whole number from 0 to 9") otherwise.
  static int64_t InRange(pugi::xml_node node, int64_t least, int64_t most, const Place& place);
};

}  // namespace hostprogram
