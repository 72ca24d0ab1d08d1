#include "hostprogram/run/DocumentGrid.h"

#include <map>
#include <optional>

#include "hostprogram/document/CellSpelling.h"
#include "hostprogram/document/CellsByStaff.h"
#include "hostprogram/model/ScoreGrid.h"
#include "simhost/PitchSpelling.h"

namespace hostprogram {

std::string DocumentGrid::Render(const OpenedScore& score, const sim::Document& document,
                                 const std::vector<uint16_t>& staves, uint16_t firstMeasure,
                                 uint16_t lastMeasure) {
  std::vector<ScoreGrid::Row> rows;
  ScoreGrid::Row header{"staff"};
  for (uint32_t m = firstMeasure; m <= lastMeasure; ++m) {
    header.push_back(score.MeasureLabel(static_cast<uint16_t>(m)));
  }
  rows.push_back(std::move(header));
  const CellsByStaff index(document);
  SpellingKeys keys(document);
  for (const uint16_t staff : staves) {
    if (!document.HasStaff(staff)) continue;
    for (auto& row : StaffRows(score, keys, index.Of(staff), staff, firstMeasure, lastMeasure)) {
      rows.push_back(std::move(row));
    }
  }
  return ScoreGrid::Format(rows);
}

// Layer 1 and every other layer that holds entries in the measures, one row
// each (its first text the staff's label); the cells are spelled measure by
// measure, all layers of a measure under one look at its key and settings,
// straight into their places in the rows.
std::vector<ScoreGrid::Row> DocumentGrid::StaffRows(const OpenedScore& score, SpellingKeys& keys,
                                                    const std::vector<CellsByStaff::Cell>& cells,
                                                    uint16_t staff, uint16_t first, uint16_t last) {
  const size_t measures = static_cast<size_t>(last - first) + 1;
  std::map<uint16_t, ScoreGrid::Row> layers{{0, ScoreGrid::Row(measures + 1, "-")}};
  std::optional<CellSpelling> spelling;
  uint16_t spelled = 0;
  for (const auto& cell : cells) {
    const uint16_t measure = cell.address.measure;
    if (measure < first || measure > last) continue;
    if (measure != spelled) {
      spelling.emplace(keys.Of(staff, measure));
      spelled = measure;
    }
    auto [row, added] = layers.try_emplace(cell.address.layer, measures + 1, "-");
    CellText(*cell.entries, *spelling, row->second[measure - first + 1]);
  }
  // The label on one line, with a remark on the staff (how a transposing
  // staff is shown) after it in brackets.
  std::string label = ScoreGrid::OneLine(score.StaffLabel(staff));
  const std::string remark = score.StaffRemark(staff);
  if (!remark.empty()) label += " [" + remark + "]";
  std::vector<ScoreGrid::Row> rows;
  for (auto& [layer, row] : layers) {
    row[0] = layers.size() > 1 ? label + " layer " + std::to_string(layer + 1) : label;
    rows.push_back(std::move(row));
  }
  return rows;
}

void DocumentGrid::CellText(const std::vector<sim::Entry>& entries, const CellSpelling& spelling,
                            std::string& text) {
  text.clear();
  if (entries.empty()) {
    text += '-';
    return;
  }
  for (const sim::Entry& entry : entries) {
    if (!text.empty()) text += ' ';
    if (entry.IsRest()) {
      text += 'r';
      continue;
    }
    const uint16_t key = spelling.KeyAt(entry.measurePosition);
    for (size_t i = 0; i < entry.notes.size(); ++i) {
      if (i > 0) text += '+';
      sim::PitchSpelling::AppendName(text, {entry.notes[i].pitchWord1, entry.notes[i].pitchWord2},
                                     key);
    }
  }
}

}  // namespace hostprogram
