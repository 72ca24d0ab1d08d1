// The "Changed:" line of a command's run: which staves, layers and measures
// the command changed, measures as ranges ("measures 1-4000", "measures 1-3,
// 7"), and staves in a row that changed alike as one item ("2 Oboe to
// 64 Tuba (63 staves) measures 1-4000").
#pragma once

#include <string>
#include <vector>

#include "hostprogram/run/OpenedScore.h"
#include "simhost/CellAddress.h"

namespace hostprogram {

// Describing changed cells.
class ChangeList {
 public:
  // The staves in row from which staves that changed alike are given as
  // first to last.
  static constexpr size_t kStavesInARow = 3;

  // "2 Oboe measures 1-2; 3 Clarinet layer 2 measure 1", or "nothing"; the
  // staves in score order.
  static std::string Describe(const OpenedScore& score, const std::vector<uint16_t>& scoreOrder,
                              const std::vector<sim::CellAddress>& changed);

  // "measure 4", "measures 1-4000", "measures 1-3, 7, 9-10", by the labels
  // of the score; the measures in order.
  static std::string Measures(const OpenedScore& score, const std::vector<uint16_t>& measures);
};

}  // namespace hostprogram
