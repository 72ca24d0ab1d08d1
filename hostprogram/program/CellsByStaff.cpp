/*
 * Groups a document's cells by staff in one walk, so that a staff can then be read in measure
 * order without walking the document again.
 */
#include "hostprogram/program/CellsByStaff.h"

#include <algorithm>
#include <utility>

namespace hostprogram {

CellsByStaff::CellsByStaff(const sim::Document& document) {
  document.ForEachCell(
      [&](const sim::CellAddress& address, const std::vector<sim::Entry>& entries) {
        // Just the address of the entries is kept, so they must outlive this index and stay where
        // they are.
        staves_[address.staff].push_back({address, &entries});
      });
  // The document walks layer by layer; a staff's cells go by measure, then
  // layer.
  for (auto& [staff, cells] : staves_) {
    std::stable_sort(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) {
      return std::pair(a.address.measure, a.address.layer) <
             std::pair(b.address.measure, b.address.layer);
    });
  }
}

const std::vector<CellsByStaff::Cell>& CellsByStaff::Of(uint16_t staff) const {
  // Static, so the reference returned for a staff without cells stays valid.
  static const std::vector<Cell> kNone;
  const auto found = staves_.find(staff);
  return found == staves_.end() ? kNone : found->second;
}

}  // namespace hostprogram
