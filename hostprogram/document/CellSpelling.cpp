#include "hostprogram/document/CellSpelling.h"

#include <limits>

#include "host/HostAbi.h"
#include "simhost/EntityKey.h"
#include "simhost/RecordLayout.h"

namespace hostprogram {

namespace {

// Whether the staff's settings change somewhere inside the measure: the
// first settings change after the measure's start is in it.
bool SettingsChangeIn(const sim::Document& document, uint16_t staff, uint16_t measure) {
  const sim::EntityKey start{staff, measure, std::numeric_limits<int32_t>::min()};
  const auto next = document.Records().After(sim::RecordKind::StaffSpec, start);
  return next && next->first == staff && next->second == measure;
}

uint16_t KeyUnder(uint16_t flags, uint16_t keyInEffect) {
  return (flags & hostabi::kStaffIgnoresKey) != 0 ? 0 : keyInEffect;
}

}  // namespace

CellSpelling::CellSpelling(const sim::Document& document, uint16_t staff, uint16_t measure)
    : CellSpelling(document, staff, measure, BasisOf(document, staff, measure)) {}

CellSpelling::CellSpelling(const sim::Document& document, uint16_t staff, uint16_t measure,
                           Basis basis)
    : document_(document),
      staff_(staff),
      measure_(measure),
      keyInEffect_(basis.keyInEffect),
      varies_(basis.varies),
      key_(KeyUnder(basis.flagsAtStart, basis.keyInEffect)) {}

CellSpelling::Basis CellSpelling::BasisOf(const sim::Document& document, uint16_t staff,
                                          uint16_t measure) {
  return {document.KeyInEffect(staff, measure), document.StaffFlagsAt(staff, measure, 0),
          SettingsChangeIn(document, staff, measure)};
}

uint16_t CellSpelling::KeyAt(int32_t position) const { return varies_ ? KeyFrom(position) : key_; }

uint16_t CellSpelling::KeyFrom(int32_t position) const {
  return KeyUnder(document_.StaffFlagsAt(staff_, measure_, position), keyInEffect_);
}

}  // namespace hostprogram
