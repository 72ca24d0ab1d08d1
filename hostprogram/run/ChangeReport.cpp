/*
 * Compares two states of a score once, on construction, and keeps each pair of entries that
 * differ. Changed and Of only read that list, so later edits to either score do not reach the
 * report. The list follows the order of staves and cells in the earlier state, and both results
 * keep that order.
 */
#include "hostprogram/run/ChangeReport.h"

namespace hostprogram {

// The score and the titles are held by reference and must outlive the report; before and after are
// needed only during construction.
ChangeReport::ChangeReport(const OpenedScore& score, const StaffTitles& titles, const Score& before,
                           const Score& after)
    : score_(score), titles_(titles), written_(score) {
  for (const auto& was : before.staves) {
    const Score::Staff* now = after.FindStaff(was.number);
    if (now == nullptr) continue;
    for (const auto& cell : was.cells) {
      const Score::Cell* changed = now->FindCell(cell.measure, cell.layer);
      if (changed == nullptr) continue;
      // Entries are paired by their place in the cell, as far as the shorter cell goes. A staff or
      // cell that the later state lacks adds nothing.
      for (size_t i = 0; i < cell.entries.size() && i < changed->entries.size(); ++i) {
        if (cell.entries[i] == changed->entries[i]) continue;
        changes_.push_back(
            {was.number, cell.measure, cell.layer, i + 1, cell.entries[i], changed->entries[i]});
      }
    }
  }
}

nlohmann::json ChangeReport::Changed() const {
  nlohmann::json changed = nlohmann::json::array();
  for (const auto& change : changes_) {
    const auto written = [&](const Score::Entry& entry) {
      return written_.Of(change.staff, change.measure, entry.notes);
    };
    nlohmann::json item = {{"staff", change.staff},
                           {"staffLabel", titles_.Of(change.staff)},
                           {"measure", change.measure},
                           {"measureLabel", score_.MeasureLabel(change.measure)},
                           {"layer", change.layer},
                           {"entry", change.entry},
                           {"before", written(change.before)},
                           {"after", written(change.after)}};
    if (written_.Transposes(change.staff, change.measure)) {
      item["concert"] = {{"before", change.before.notes}, {"after", change.after.notes}};
    }
    changed.push_back(std::move(item));
  }
  return changed;
}

ChangeReport::LayerChanges ChangeReport::Of(uint16_t staff, uint16_t layer) const {
  LayerChanges changes;
  for (const auto& change : changes_) {
    if (change.staff != staff || change.layer != layer) continue;
    ++changes.entries;
    const std::string label = score_.MeasureLabel(change.measure);
    // Looking at the last label is enough while a measure's changes stand together in the list:
    // three changed entries in measure 5 count as 3 but give one label.
    if (changes.measures.empty() || changes.measures.back() != label) {
      changes.measures.push_back(label);
    }
  }
  return changes;
}

}  // namespace hostprogram
