/*
 * Settles once, on construction, whether the staff's settings change inside the measure. If they
 * do not, a single key is worked out and returned for every position; if they do, KeyAt reads the
 * staff flags again at the position asked for.
 */
#include "hostprogram/program/CellSpelling.h"

#include <limits>

#include "host/HostAbi.h"
#include "simhost/EntityKey.h"
#include "simhost/RecordLayout.h"

namespace hostprogram {

namespace {

// Whether the staff's settings change somewhere inside the measure: the
// first settings change after the measure's start is in it.
bool SettingsChangeIn(const sim::Document& document, uint16_t staff, uint16_t measure) {
  // Starting from the lowest position there is makes a change at position 0 count as one inside
  // the measure.
  const sim::EntityKey start{staff, measure, std::numeric_limits<int32_t>::min()};
  const auto next = document.Records().After(sim::RecordKind::StaffSpec, start);
  return next && next->first == staff && next->second == measure;
}

}  // namespace

CellSpelling::CellSpelling(const sim::Document& document, uint16_t staff, uint16_t measure)
    : document_(document),
      staff_(staff),
      measure_(measure),
      keyInEffect_(document.KeyInEffect(staff, measure)),
      varies_(SettingsChangeIn(document, staff, measure)) {
  if (!varies_) key_ = KeyFrom(0);
}

uint16_t CellSpelling::KeyAt(int32_t position) const { return varies_ ? KeyFrom(position) : key_; }

uint16_t CellSpelling::KeyFrom(int32_t position) const {
  // Key 0 stands for no key, whatever key_ or keyInEffect_ would give.
  if ((document_.StaffFlagsAt(staff_, measure_, position) & hostabi::kStaffIgnoresKey) != 0) {
    return 0;
  }
  return keyInEffect_;
}

}  // namespace hostprogram
