// A score passage as a grid of text: measures across, staves down, one row
// for each layer of a staff that holds entries (layer 1 always). A cell
// lists its entries in order, a chord as its note names joined by '+', a
// rest as "r"; a cell without entries shows "-".
//
//   staff     | 1               | 2
//   1 Flute   | G4+B4 A4 F#4+A4 | G4 r
//   2 Oboe    | G4 C5 F#4       | r D5
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "simhost/score/Score.h"

namespace sim {

// Renders passages of a score.
class ScoreGrid {
 public:
  // The grid of the given staves (numbers, in this order) over measures
  // first..last, every line ending with a line break. A staff number that
  // the score does not have is left out.
  static std::string Render(const Score& score, const std::vector<uint16_t>& staves,
                            uint16_t firstMeasure, uint16_t lastMeasure);

  // The text of one cell's entries.
  static std::string CellText(const Score::Cell* cell);
};

}  // namespace sim
