// A staff's clef as a musician names it, for the list of a score's staves:
// "treble", "bass", "alto", "treble, an octave lower", "percussion".
#pragma once

#include <cstdint>
#include <pugixml.hpp>
#include <string>

namespace hostprogram {

// Naming clefs.
class ClefName {
 public:
  // The first clef that the part (a <part>) gives its staff number staff,
  // named; empty when the part gives that staff none.
  static std::string FirstOf(pugi::xml_node part, uint16_t staff);

  // A <clef> named: its sign and line by their usual names, a sign on
  // another line as "C clef on line 2", and an octave change after it.
  static std::string Of(pugi::xml_node clef);
};

}  // namespace hostprogram
