/*
 * Builds a text grid of a passage from the document: a header row of measure labels, then a row
 * for each staff, or several where a staff uses more than one layer. Render picks the rows,
 * CellText turns one cell's entries into note names, and ScoreGrid lays out the result.
 */
#include "hostprogram/program/DocumentGrid.h"

#include "hostprogram/program/CellSpelling.h"
#include "hostprogram/score/ScoreGrid.h"
#include "simhost/PitchSpelling.h"

namespace hostprogram {

namespace {

// Layer 1 and every other layer of the staff that holds entries in the
// measures.
std::vector<uint16_t> LayersInUse(const sim::Document& document, uint16_t staff, uint16_t first,
                                  uint16_t last) {
  std::vector<uint16_t> layers{0};
  for (int16_t layer = 1; layer < document.MaxLayers(); ++layer) {
    // The counter is wider than the measure numbers: with last at 65535 a 16-bit one would wrap to
    // 0 and the loop would not end.
    for (uint32_t m = first; m <= last; ++m) {
      const sim::CellAddress cell{staff, static_cast<uint16_t>(m), static_cast<uint16_t>(layer)};
      if (!document.Entries(cell).empty()) {
        layers.push_back(static_cast<uint16_t>(layer));
        break;
      }
    }
  }
  return layers;
}

}  // namespace

std::string DocumentGrid::Render(const OpenedScore& score, const sim::Document& document,
                                 const std::vector<uint16_t>& staves, uint16_t firstMeasure,
                                 uint16_t lastMeasure) {
  std::vector<ScoreGrid::Row> rows;
  ScoreGrid::Row header{"staff"};
  for (uint32_t m = firstMeasure; m <= lastMeasure; ++m) {
    header.push_back(score.MeasureLabel(static_cast<uint16_t>(m)));
  }
  rows.push_back(std::move(header));
  for (const uint16_t staff : staves) {
    // Staves the document lacks are left out without a message.
    if (!document.HasStaff(staff)) continue;
    const std::string label = score.StaffLabel(staff);
    const auto layers = LayersInUse(document, staff, firstMeasure, lastMeasure);
    for (const uint16_t layer : layers) {
      // Layers count from 0 in the document and from 1 in the label. A staff with entries in layer
      // 0 alone keeps its plain label.
      ScoreGrid::Row row{layers.size() > 1 ? label + " layer " + std::to_string(layer + 1) : label};
      // Room for the label and the cells: measures 1 to 4 give 4 - 1 + 2 = 5.
      row.reserve(lastMeasure - firstMeasure + 2u);
      for (uint32_t m = firstMeasure; m <= lastMeasure; ++m) {
        row.push_back(CellText(document, {staff, static_cast<uint16_t>(m), layer}));
      }
      rows.push_back(std::move(row));
    }
  }
  return ScoreGrid::Format(rows);
}

std::string DocumentGrid::CellText(const sim::Document& document, const sim::CellAddress& cell) {
  const auto& entries = document.Entries(cell);
  if (entries.empty()) return "-";
  const CellSpelling spelling(document, cell.staff, cell.measure);
  std::string text;
  for (const sim::Entry& entry : entries) {
    if (!text.empty()) text += ' ';
    if (entry.IsRest()) {
      text += 'r';
      continue;
    }
    // Asked for at the entry's own position, since the staff may begin or stop ignoring its key
    // inside the measure.
    const uint16_t key = spelling.KeyAt(entry.measurePosition);
    for (size_t i = 0; i < entry.notes.size(); ++i) {
      if (i > 0) text += '+';
      text += sim::PitchSpelling::ToName({entry.notes[i].pitchWord1, entry.notes[i].pitchWord2}, key);
    }
  }
  return text;
}

}  // namespace hostprogram
