// The grid of a passage of the host's document, as the host program prints
// it (see ScoreGrid): the entries read as note names straight from the
// document, staves and measures labelled as the opened score names them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hostprogram/document/CellSpelling.h"
#include "hostprogram/document/CellsByStaff.h"
#include "hostprogram/document/SpellingKeys.h"
#include "hostprogram/model/ScoreGrid.h"
#include "hostprogram/run/OpenedScore.h"
#include "simhost/Document.h"

namespace hostprogram {

// Grids of the document.
class DocumentGrid {
 public:
  static std::string Render(const OpenedScore& score, const sim::Document& document,
                            const std::vector<uint16_t>& staves, uint16_t firstMeasure,
                            uint16_t lastMeasure);

 private:
  // One cell's entries, written over text: chords as names joined by '+',
  // rests as "r", "-" for a cell without entries.
  static void CellText(const std::vector<sim::Entry>& entries, const CellSpelling& spelling,
                       std::string& text);
  static std::vector<ScoreGrid::Row> StaffRows(const OpenedScore& score, SpellingKeys& keys,
                                               const std::vector<CellsByStaff::Cell>& cells,
                                               uint16_t staff, uint16_t first, uint16_t last);
};

}  // namespace hostprogram
