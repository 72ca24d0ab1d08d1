#include "hostprogram/document/CellsByStaff.h"

#include <algorithm>
#include <utility>

namespace hostprogram {

namespace {

bool MeasureThenLayer(const CellsByStaff::Cell& a, const CellsByStaff::Cell& b) {
  return std::pair(a.address.measure, a.address.layer) <
         std::pair(b.address.measure, b.address.layer);
}

}  // namespace

// The document walks layer by layer, and inside a layer staff by staff, so
// that the cells of one staff come one after another and its list is found
// once for them; a staff's cells go by measure, then layer, which only a
// staff with cells in more than one layer needs to be sorted for.
CellsByStaff::CellsByStaff(const sim::Document& document) {
  std::vector<Cell>* cells = nullptr;
  uint16_t staff = 0;
  document.ForEachCell(
      [&](const sim::CellAddress& address, const std::vector<sim::Entry>& entries) {
        if (cells == nullptr || address.staff != staff) {
          staff = address.staff;
          cells = &staves_[staff];
        }
        cells->push_back({address, &entries});
      });
  for (auto& [number, list] : staves_) {
    if (!std::is_sorted(list.begin(), list.end(), MeasureThenLayer)) {
      std::stable_sort(list.begin(), list.end(), MeasureThenLayer);
    }
  }
}

const std::vector<CellsByStaff::Cell>& CellsByStaff::Of(uint16_t staff) const {
  static const std::vector<Cell> kNone;
  const auto found = staves_.find(staff);
  return found == staves_.end() ? kNone : found->second;
}

}  // namespace hostprogram
