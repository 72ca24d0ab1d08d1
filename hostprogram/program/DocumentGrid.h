// The grid of a passage of the host's document, as the host program prints
// it (see ScoreGrid): the entries read as note names straight from the
// document, staves and measures labelled as the opened score names them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hostprogram/program/OpenedScore.h"
#include "simhost/CellAddress.h"
#include "simhost/Document.h"

namespace hostprogram {

// Grids of the document.
class DocumentGrid {
 public:
  static std::string Render(const OpenedScore& score, const sim::Document& document,
                            const std::vector<uint16_t>& staves, uint16_t firstMeasure,
                            uint16_t lastMeasure);

  // One cell's entries: chords as names joined by '+', rests as "r", "-"
  // for a cell without entries.
  static std::string CellText(const sim::Document& document, const sim::CellAddress& cell);
};

}  // namespace hostprogram
