/*
 * Collects one key value per staff and measure, then gives the document the commonest key of each
 * measure and separate cell keys just where a staff differs from it.
 */
#include "hostprogram/musicxml/KeyTable.h"

#include <map>

namespace hostprogram {

// Keys start at 0, and one that is not set still counts as 0 when the measure's key is chosen.
KeyTable::KeyTable(uint16_t staffCount, uint16_t measureCount)
    : staffCount_(staffCount),
      measureCount_(measureCount),
      keys_(static_cast<size_t>(staffCount) * measureCount, 0) {}

void KeyTable::Set(uint16_t staff, uint16_t measure, uint16_t keyValue) {
  Cell(staff, measure) = keyValue;
}

uint16_t KeyTable::At(uint16_t staff, uint16_t measure) const {
  return keys_[static_cast<size_t>(measure - 1) * staffCount_ + (staff - 1)];
}

uint16_t KeyTable::MeasureKey(uint16_t measure) const {
  std::map<uint16_t, int> counts;
  uint16_t best = At(1, measure);
  for (uint16_t staff = 1; staff <= staffCount_; ++staff) {
    const uint16_t key = At(staff, measure);
    // A tie goes to the key that reached the count first: A, B gives A, while A, B, B, A gives B.
    if (++counts[key] > counts[best]) best = key;
  }
  return best;
}

void KeyTable::ApplyTo(sim::Document& document) const {
  std::vector<bool> independent(staffCount_ + 1, false);
  for (uint16_t measure = 1; measure <= measureCount_; ++measure) {
    const uint16_t measureKey = MeasureKey(measure);
    document.SetKey(measure, measureKey);
    for (uint16_t staff = 1; staff <= staffCount_; ++staff) {
      if (At(staff, measure) == measureKey) continue;
      independent[staff] = true;
      document.SetCellKey(staff, measure, At(staff, measure));
    }
  }
  // Settings wait until all measures are seen, because a single differing measure marks the staff
  // as independent.
  for (uint16_t staff = 1; staff <= staffCount_; ++staff) {
    document.SetStaffSettings(staff, {false, independent[staff]});
  }
}

uint16_t& KeyTable::Cell(uint16_t staff, uint16_t measure) {
  return keys_[static_cast<size_t>(measure - 1) * staffCount_ + (staff - 1)];
}

}  // namespace hostprogram
