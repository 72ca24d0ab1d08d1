/*
 * Finds staves and cells by linear search, so the first of duplicates wins; the returned pointers
 * may go stale when their vector grows.
 */
#include "hostprogram/model/Score.h"

namespace hostprogram {

const Score::Cell* Score::Staff::FindCell(uint16_t measure, uint16_t layer) const {
  for (const auto& cell : cells) {
    if (cell.measure == measure && cell.layer == layer) return &cell;
  }
  return nullptr;
}

std::string Score::Staff::Label() const {
  const std::string text = std::to_string(number);
  return name.empty() ? text : text + " " + name;
}

const Score::Staff* Score::FindStaff(uint16_t number) const {
  for (const auto& staff : staves) {
    if (staff.number == number) return &staff;
  }
  return nullptr;
}

Score::Staff* Score::FindStaff(uint16_t number) {
  // The const removed here was only added to reuse the search above.
  return const_cast<Staff*>(static_cast<const Score*>(this)->FindStaff(number));
}

}  // namespace hostprogram
