// Reads the command line's names of staves and measures against an opened
// score. A staff is named by any of its names (its number, its name; case
// ignored), the staves of a group by the group's name, a range by two names
// joined by '-' ("2-4", "Flute-Oboe"); a plain number always means the staff
// with that number, so that every staff can be picked whatever the staves
// are called. A measure is named by its label, a range the same way. Every
// problem is a ProgramError naming the option, with the near name where a
// name is misspelt.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "hostprogram/run/OpenedScore.h"
#include "simhost/Document.h"

namespace hostprogram {

// Staff and measure ranges of one opened score.
class PassageParser {
 public:
  using Range = std::pair<uint16_t, uint16_t>;

  PassageParser(const OpenedScore& score, const sim::Document& document)
      : score_(score), document_(document) {}

  // The first and last staff numbers, the first not after the last in
  // score order.
  Range Staves(const std::string& option, const std::string& text) const;
  // The first and last measures, the first not after the last.
  Range Measures(const std::string& option, const std::string& text) const;

 private:
  // The staves a name picks, {0, 0} when none: one staff by its number or
  // a name of its own, else the staves of a group by its name. Throws when
  // two staves or two groups have the name.
  Range FindStaves(const std::string& option, const std::string& name) const;
  // The staves of the group a name picks, {0, 0} when none; throws when
  // they are not next to each other in score order, where no selection
  // takes them.
  Range FindGroup(const std::string& option, const std::string& name) const;
  uint16_t FindMeasure(const std::string& name) const;
  // The staves' labels, cut when there are many.
  std::string StaffList() const;
  // The labels of some staves, cut when there are many.
  std::string GroupText(const std::vector<uint16_t>& staves) const;
  // Every name of a staff other than a plain number, and the groups'
  // names, for suggestions.
  std::vector<std::string> Names() const;
  std::vector<std::string> MeasureLabels() const;

  const OpenedScore& score_;
  const sim::Document& document_;
};

}  // namespace hostprogram
