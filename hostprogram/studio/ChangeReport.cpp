/*
 * Turns the list of changed entries into a JSON array, and sums up the changes of a single layer;
 * both walk the same changes_ in its order and take measure labels from score_.
 */
#include "hostprogram/studio/ChangeReport.h"

namespace hostprogram {

nlohmann::json ChangeReport::Changed() const {
  nlohmann::json changed = nlohmann::json::array();
  for (const auto& change : changes_) {
    const auto written = [&](const Score::Entry& entry) {
      return score_.WrittenNames(change.staff, change.measure, entry.notes);
    };
    nlohmann::json item = {{"staff", change.staff},
                           {"staffLabel", titles_.Of(change.staff)},
                           {"measure", change.measure},
                           {"measureLabel", score_.MeasureLabel(change.measure)},
                           {"layer", change.layer},
                           {"entry", change.entry},
                           {"before", written(change.before)},
                           {"after", written(change.after)}};
    if (score_.Transposes(change.staff, change.measure)) {
      // Where the staff transposes, the stored notes are added beside the written names above.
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
    // Only the last label is compared, so changes of one measure must be adjacent to be listed
    // once: 3, 3, 5 gives 3, 5.
    if (changes.measures.empty() || changes.measures.back() != label) {
      changes.measures.push_back(label);
    }
  }
  return changes;
}

}  // namespace hostprogram
