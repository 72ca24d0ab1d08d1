// A passage of the document as the user names it on the command line: a
// range of staves in score order, a range of measures, and the positions
// where it starts in its first measure and ends in its last.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hostprogram/run/OpenedScore.h"
#include "simhost/Document.h"
#include "simhost/Region.h"

namespace hostprogram {

// One passage, by staff numbers and measure numbers of the document.
struct Passage {
  static constexpr int32_t kMeasureEnd = 0x7FFFFFFF;

  uint16_t firstStaff = 0;
  uint16_t lastStaff = 0;
  uint16_t firstMeasure = 1;
  uint16_t lastMeasure = 1;
  int32_t startPosition = 0;
  int32_t endPosition = kMeasureEnd;

  // The selection of the passage, its slots counted in score order.
  sim::Region ToRegion(const sim::Document& document) const;
  // The staff numbers from the first to the last, in score order.
  std::vector<uint16_t> Staves(const sim::Document& document) const;
  // "staves 2 Oboe to 4 Bassoon, measures 1-2, from position 512"
  std::string Describe(const OpenedScore& score) const;
};

}  // namespace hostprogram
