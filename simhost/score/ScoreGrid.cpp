/*
 * Lays out a score passage in two passes. All cell texts are made first, as rows under a header of
 * measure numbers, because a column's width is known only once its longest text is. The second
 * pass pads and joins them. Widths count bytes, not characters.
 */
#include "simhost/score/ScoreGrid.h"

#include <algorithm>
#include <set>

namespace sim {

namespace {

using Row = std::vector<std::string>;

std::string EntryText(const Score::Entry& entry) {
  if (entry.IsRest()) return "r";
  std::string text;
  for (const auto& note : entry.notes) {
    if (!text.empty()) text += '+';
    text += note;
  }
  return text;
}

// Layer 1 and every other layer that holds entries in the measures.
std::set<uint16_t> LayersInUse(const Score::Staff& staff, uint16_t first, uint16_t last) {
  // Starting with layer 1 gives a staff without entries its row too. The set keeps the layers
  // ascending and free of duplicates.
  std::set<uint16_t> layers{1};
  for (const auto& cell : staff.cells) {
    if (cell.measure >= first && cell.measure <= last && !cell.entries.empty()) {
      layers.insert(cell.layer);
    }
  }
  return layers;
}

std::vector<Row> Rows(const Score& score, const std::vector<uint16_t>& staves, uint16_t first,
                      uint16_t last) {
  std::vector<Row> rows;
  Row header{"staff"};
  // The counter is wider than the measure numbers: a 16-bit one would wrap from 65535 to 0 and
  // never pass a last measure of 65535.
  for (uint32_t m = first; m <= last; ++m) header.push_back(std::to_string(m));
  rows.push_back(header);
  for (const uint16_t number : staves) {
    const Score::Staff* staff = score.FindStaff(number);
    if (staff == nullptr) continue;
    const auto layers = LayersInUse(*staff, first, last);
    for (const uint16_t layer : layers) {
      Row row{staff->Label()};
      // The layer is named only when the staff has several rows, as in "1 Flute layer 2".
      if (layers.size() > 1) row[0] += " layer " + std::to_string(layer);
      for (uint32_t m = first; m <= last; ++m) {
        // A layer without a cell in this measure may give a null pointer here, which CellText
        // shows as "-".
        row.push_back(ScoreGrid::CellText(staff->FindCell(static_cast<uint16_t>(m), layer)));
      }
      rows.push_back(row);
    }
  }
  return rows;
}

}  // namespace

std::string ScoreGrid::Render(const Score& score, const std::vector<uint16_t>& staves,
                              uint16_t firstMeasure, uint16_t lastMeasure) {
  const auto rows = Rows(score, staves, firstMeasure, lastMeasure);
  // The header row is there even when no staff was found, so front() is valid. Every row has one
  // label and one text per measure, so its length fits all rows.
  std::vector<size_t> widths(rows.front().size(), 0);
  for (const auto& row : rows) {
    for (size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], row[c].size());
  }
  std::string out;
  for (const auto& row : rows) {
    std::string line;
    for (size_t c = 0; c < row.size(); ++c) {
      if (c > 0) line += " | ";
      line += row[c];
      // Pads to the column's width: "G4" in a column 7 wide gets 5 spaces. The last column is left
      // unpadded, so lines do not end in padding.
      if (c + 1 < row.size()) line.append(widths[c] - row[c].size(), ' ');
    }
    out += line + "\n";
  }
  return out;
}

std::string ScoreGrid::CellText(const Score::Cell* cell) {
  if (cell == nullptr || cell->entries.empty()) return "-";
  std::string text;
  for (const auto& entry : cell->entries) {
    if (!text.empty()) text += ' ';
    text += EntryText(entry);
  }
  return text;
}

}  // namespace sim
