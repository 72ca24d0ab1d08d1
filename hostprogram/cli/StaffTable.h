// The list of every staff of a score (--list-staves), uncut however many
// there are: one row for each staff in score order with its number, its
// part's id, its name, how it is written where it transposes, its first
// clef and whether it is a percussion staff, "-" where the score gives
// none; then the named groups of staves (part groups, parts of several
// staves) and the staves they hold.
//
//   staff | part | name           | transposes                 | clef   | percussion
//   1     | FL   | Flute          | -                          | treble | no
//   2     | CL   | Clarinet in Bb | written a major 2nd higher | treble | no
//   part group Woodwinds: staves 1, 2
#pragma once

#include <string>

#include "hostprogram/run/OpenedScore.h"

namespace hostprogram {

// Listing a score's staves.
class StaffTable {
 public:
  static std::string Render(const OpenedScore& score);
};

}  // namespace hostprogram
