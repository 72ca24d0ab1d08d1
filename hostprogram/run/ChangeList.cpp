/*
 * Puts a list of changed cells into one line of words. Describe sorts the cells by staff and
 * layer, has Measures turn each layer's measures into ranges, and then joins neighbouring staves
 * whose words are equal. The words are built without the staff's label, since two staves could not
 * compare equal with it; Group adds the labels last.
 */
#include "hostprogram/run/ChangeList.h"

#include <algorithm>
#include <map>
#include <utility>

namespace hostprogram {

namespace {

// A staff's changes: one text for each of its layers that changed, the
// staff's label apart.
struct StaffChanges {
  uint16_t staff = 0;
  // Staves are neighbours when their slots differ by one, so an unchanged staff between two
  // changed ones keeps them apart.
  size_t slot = 0;  // its place in score order
  std::string text;
};

std::string Group(const OpenedScore& score, const std::vector<uint16_t>& staves) {
  if (staves.size() >= ChangeList::kStavesInARow) {
    return score.StaffLabel(staves.front()) + " to " + score.StaffLabel(staves.back()) + " (" +
           std::to_string(staves.size()) + " staves)";
  }
  std::string text;
  for (const uint16_t staff : staves) {
    if (!text.empty()) text += ", ";
    text += score.StaffLabel(staff);
  }
  return text;
}

}  // namespace

std::string ChangeList::Describe(const OpenedScore& score, const std::vector<uint16_t>& scoreOrder,
                                 const std::vector<sim::CellAddress>& changed) {
  std::map<uint16_t, std::map<uint16_t, std::vector<uint16_t>>> byStaff;  // staff, layer: measures
  for (const auto& cell : changed) byStaff[cell.staff][cell.layer].push_back(cell.measure);
  std::vector<StaffChanges> changes;
  for (size_t slot = 0; slot < scoreOrder.size(); ++slot) {
    const uint16_t staff = scoreOrder[slot];
    const auto found = byStaff.find(staff);
    if (found == byStaff.end()) continue;
    for (auto& [layer, measures] : found->second) {
      std::sort(measures.begin(), measures.end());
      // Layers count from 0 in the document and from 1 in the text: layer 1 reads "layer 2", and
      // layer 0 is not mentioned.
      const std::string layerText = layer == 0 ? "" : "layer " + std::to_string(layer + 1) + " ";
      changes.push_back({staff, slot, layerText + Measures(score, measures)});
    }
  }
  std::string text;
  for (size_t i = 0; i < changes.size();) {
    std::vector<uint16_t> staves{changes[i].staff};
    size_t next = i + 1;
    // Slots 4, 5, 7 with equal text give one item for 4 and 5 and another for 7. Two layers of one
    // staff share a slot, so they do not join.
    for (; next < changes.size() && changes[next].text == changes[i].text &&
           changes[next].slot == changes[next - 1].slot + 1;
         ++next) {
      staves.push_back(changes[next].staff);
    }
    if (!text.empty()) text += "; ";
    text += Group(score, staves) + " " + changes[i].text;
    i = next;
  }
  return text.empty() ? "nothing" : text;
}

std::string ChangeList::Measures(const OpenedScore& score, const std::vector<uint16_t>& measures) {
  std::string ranges;
  for (size_t i = 0; i < measures.size();) {
    // For 1, 2, 3, 7 the range grows to index 2 and gives "1-3", then i is 3 and gives "7".
    size_t last = i;
    while (last + 1 < measures.size() && measures[last + 1] == measures[last] + 1) ++last;
    if (!ranges.empty()) ranges += ", ";
    ranges += score.MeasureLabel(measures[i]);
    if (last > i) ranges.append("-").append(score.MeasureLabel(measures[last]));
    i = last + 1;
  }
  const bool one = measures.size() == 1;
  return (one ? "measure " : "measures ") + ranges;
}

}  // namespace hostprogram
