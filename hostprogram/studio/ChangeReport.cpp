#include "hostprogram/studio/ChangeReport.h"

#include <map>
#include <set>

namespace hostprogram {

ChangeReport::ChangeReport(const OpenedScore& score, const Score& before, const Score& after)
    : score_(score), before_(before) {
  for (const auto& was : before.staves) {
    const Score::Staff* now = after.FindStaff(was.number);
    if (now == nullptr) continue;
    for (const auto& cell : was.cells) {
      const Score::Cell* changed = now->FindCell(cell.measure, cell.layer);
      if (changed == nullptr) continue;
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
    changed.push_back({{"staff", change.staff},
                       {"staffLabel", score_.StaffLabel(change.staff)},
                       {"measure", change.measure},
                       {"measureLabel", score_.MeasureLabel(change.measure)},
                       {"layer", change.layer},
                       {"entry", change.entry},
                       {"before", change.before.notes},
                       {"after", change.after.notes}});
  }
  return changed;
}

nlohmann::json ChangeReport::Explanation(const std::vector<uint16_t>& staves, uint16_t firstMeasure,
                                         uint16_t lastMeasure) const {
  nlohmann::json layers = nlohmann::json::array();
  std::string text;
  for (const uint16_t staff : staves) {
    const Score::Staff* was = before_.FindStaff(staff);
    std::set<uint16_t> held;
    for (const auto& cell : was->cells) {
      if (cell.measure >= firstMeasure && cell.measure <= lastMeasure && !cell.entries.empty()) {
        held.insert(cell.layer);
      }
    }
    for (const uint16_t layer : held) {
      size_t count = 0;
      std::vector<std::string> measures;
      for (const auto& change : changes_) {
        if (change.staff != staff || change.layer != layer) continue;
        ++count;
        const std::string label = score_.MeasureLabel(change.measure);
        if (measures.empty() || measures.back() != label) measures.push_back(label);
      }
      const std::string name = score_.StaffLabel(staff) + " layer " + std::to_string(layer);
      std::string measureText;
      for (const auto& label : measures) measureText += (measureText.empty() ? "" : ", ") + label;
      text += count == 0 ? name + ": no note changed.\n"
                         : name + ": " + std::to_string(count) +
                               (count == 1 ? " entry" : " entries") + " changed, in measure" +
                               (measures.size() == 1 ? " " : "s ") + measureText + ".\n";
      layers.push_back({{"staff", staff},
                        {"staffLabel", score_.StaffLabel(staff)},
                        {"layer", layer},
                        {"changedEntries", count},
                        {"measures", measures}});
    }
  }
  return {{"text", text}, {"layers", layers}};
}

}  // namespace hostprogram
