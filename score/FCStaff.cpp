/*
 * Keeps a staff's settings in one buffer large enough for the longest layout and exposes as much
 * of it as the running host's layout covers. LayoutSize makes that choice for copying, for the
 * expected size and for the field accessors, which all pass through FieldAt.
 */
#include "score/FCStaff.h"

#include "host/HostVersion.h"

size_t FCStaff::LayoutSize() {
  namespace s = hostabi::staff_record;
  // The newest version is tested first, because a host that is not below version 12 is not below
  // version 11 either and would otherwise get the shorter size.
  if (!host::HostVersionBelow(hostabi::kHostVersion12)) return s::kSize12;
  if (!host::HostVersionBelow(hostabi::kHostVersion11)) return s::kSize11;
  return s::kSizeOld;
}

int32_t FCStaff::ClassNumber() const { return 91; }

const char* FCStaff::NameOfClass() const { return "FCStaff"; }

uint8_t* FCStaff::RecordStorage() { return storage; }

__FCBaseData* FCStaff::CreateSameKind() const { return new FCStaff; }

uint32_t FCStaff::DataTag() const { return hostabi::kTagStaff; }

uint32_t FCStaff::DataVersion() const {
  // Uses the same thresholds in the same order as LayoutSize; the two must change together, or the
  // version would no longer describe the size.
  if (!host::HostVersionBelow(hostabi::kHostVersion12)) return hostabi::kHostVersion12;
  if (!host::HostVersionBelow(hostabi::kHostVersion11)) return hostabi::kHostVersion11;
  return hostabi::staff_record::kVersionOld;
}

int32_t FCStaff::ExpectedSize() const { return static_cast<int32_t>(LayoutSize()); }

void FCStaff::TakeRecordFrom(const __FCBaseData& other) {
  const auto* source = dynamic_cast<const FCStaff*>(&other);
  if (source == nullptr) return;
  const size_t size = LayoutSize();
  // Bytes past the current layout keep their former values; FieldAt does not give them out.
  rec::Copy(storage, 0, source->storage, 0, size);
  UseStorage(size);
}

bool FCStaff::ReadFirst() {
  // The key must be reset before ReadNext, so that the walk starts over wherever an earlier one
  // stopped.
  SetKeyFirstSecond(0, 0);
  return ReadNext();
}

// Only the start of the field is checked against the layout. Offset 114 is null in the 114-byte
// layout and present in the longer two. The pointer leads into this object's storage, so writing
// through it changes the settings held here, and it lasts no longer than the object.
uint8_t* FCStaff::FieldAt(size_t offset) {
  return offset < LayoutSize() ? rec::At(storage, offset) : nullptr;
}

uint8_t* FCStaff::FieldAt114() { return FieldAt(114); }
uint8_t* FCStaff::FlagsWord() { return FieldAt(hostabi::kStaffFlagsWord); }
uint8_t* FCStaff::FieldAt10() { return FieldAt(10); }
uint8_t* FCStaff::FieldAt4() { return FieldAt(4); }
uint8_t* FCStaff::FieldAt72() { return FieldAt(72); }
uint8_t* FCStaff::FieldAt20() { return FieldAt(20); }
uint8_t* FCStaff::FieldAt44() { return FieldAt(44); }
// Offsets 132 and 134 exist only in the 136-byte layout, so callers must expect null from both on
// older hosts.
uint8_t* FCStaff::FieldAt132() { return FieldAt(132); }
uint8_t* FCStaff::FieldAt134() { return FieldAt(134); }
uint8_t* FCStaff::FieldAt32() { return FieldAt(32); }
uint8_t* FCStaff::FieldAt30() { return FieldAt(30); }
uint8_t* FCStaff::FieldAt12() { return FieldAt(12); }
uint8_t* FCStaff::FieldAt40() { return FieldAt(40); }
uint8_t* FCStaff::FieldAt46() { return FieldAt(46); }
uint8_t* FCStaff::FieldAt0() { return FieldAt(0); }
uint8_t* FCStaff::FieldAt18() { return FieldAt(18); }
uint8_t* FCStaff::FieldAt2() { return FieldAt(2); }
uint8_t* FCStaff::FieldAt16() { return FieldAt(16); }
uint8_t* FCStaff::FieldAt14() { return FieldAt(14); }
uint8_t* FCStaff::FieldAt36() { return FieldAt(36); }
uint8_t* FCStaff::FieldAt24() { return FieldAt(24); }
uint8_t* FCStaff::FieldAt28() { return FieldAt(28); }
uint8_t* FCStaff::FieldAt34() { return FieldAt(34); }
uint8_t* FCStaff::FieldAt26() { return FieldAt(26); }
