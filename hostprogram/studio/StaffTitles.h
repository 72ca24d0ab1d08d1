// The staves as the studio names them on the page, as musicians know them:
// a part by its name ("Flute"), parts of one name told apart by their
// number among them ("Trombone 1", "Trombone 2"), and the staves of a part
// of several by their place ("Piano, upper staff", "Piano, lower staff",
// "Organ, staff 3"). The command line names staves its own way (by number
// and "Piano:2"), which its users type; the page's names are for reading.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "hostprogram/run/OpenedScore.h"
#include "hostprogram/run/Passage.h"

namespace hostprogram {

// The titles of one score's staves.
class StaffTitles {
 public:
  explicit StaffTitles(const std::vector<OpenedScore::StaffName>& staves);

  // The title of a staff; its number for a staff the score lacks.
  std::string Of(uint16_t staff) const;

  // "Trombone 2, measures 1-2", "Flute to Piano, lower staff, measure 3",
  // "Alto, measures 1-2, from position 1024, to position 3071" (positions
  // 1024 to a quarter note, as on the command line).
  std::string Describe(const Passage& passage, const OpenedScore& score) const;

 private:
  std::map<uint16_t, std::string> titles_;
};

}  // namespace hostprogram
