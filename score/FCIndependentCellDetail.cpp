/*
 * Holds a cell's detail record in one of two buffers, one for each record layout. The host
 * version, asked anew on each call, picks the buffer, the tag, the data version and the place of
 * the key value, so these must keep choosing alike. A caller sets the cell, calls ReadFirst, and
 * then asks for the flag and the key value.
 */
#include "score/FCIndependentCellDetail.h"

#include "host/HostVersion.h"
#include "host/RecordBytes.h"
#include "score/FCCell.h"

FCIndependentCellDetail::FCIndependentCellDetail() {
  UseStorage(hostabi::cell_detail_record::kSize);
}

bool FCIndependentCellDetail::UsesNewLayout() {
  return !host::HostVersionBelow(hostabi::kHostVersion12);
}

// The const counterpart of RecordStorage; both must pick the same buffer, or the queries would
// look at bytes the read did not fill.
const uint8_t* FCIndependentCellDetail::CurrentStorage() const {
  return UsesNewLayout() ? newLayoutRecord : oldLayoutRecord;
}

int32_t FCIndependentCellDetail::ClassNumber() const { return 43; }

const char* FCIndependentCellDetail::NameOfClass() const { return "FCIndependentCellDetail"; }

uint8_t* FCIndependentCellDetail::RecordStorage() {
  return UsesNewLayout() ? newLayoutRecord : oldLayoutRecord;
}

__FCBaseData* FCIndependentCellDetail::CreateSameKind() const {
  return new FCIndependentCellDetail;
}

uint32_t FCIndependentCellDetail::DataTag() const {
  return UsesNewLayout() ? hostabi::kTagCellDetailNew : hostabi::kTagCellDetailOld;
}

uint32_t FCIndependentCellDetail::DataVersion() const {
  return UsesNewLayout() ? hostabi::kHostVersion12 : hostabi::cell_detail_record::kVersionOld;
}

int32_t FCIndependentCellDetail::ExpectedSize() const { return hostabi::cell_detail_record::kSize; }

uint64_t FCIndependentCellDetail::RecordSize() const { return hostabi::cell_detail_record::kSize; }

// An object of another kind leaves this one unchanged. Only the current layout's buffer is copied;
// the other keeps its bytes.
void FCIndependentCellDetail::TakeRecordFrom(const __FCBaseData& other) {
  const auto* source = dynamic_cast<const FCIndependentCellDetail*>(&other);
  if (source == nullptr) return;
  rec::Copy(RecordStorage(), 0, source->CurrentStorage(), 0, hostabi::cell_detail_record::kSize);
  UseStorage(hostabi::cell_detail_record::kSize);
}

bool FCIndependentCellDetail::ReadFirst() {
  if (cell == nullptr) return false;
  // Staff comes before measure, each cut to 16 bits: staff 3, measure 7 gives {3, 7, 0}.
  SetKey(static_cast<uint16_t>(cell->Staff()), static_cast<uint16_t>(cell->Measure()), 0);
  return ReadRecord();
}

bool FCIndependentCellDetail::ReadNext() { return false; }

void FCIndependentCellDetail::ClearIncidents() {}

bool FCIndependentCellDetail::HasIncidents() const { return false; }

// The flag word has the same offset in both layouts, unlike the key value. A fresh, zeroed record
// answers false.
bool FCIndependentCellDetail::HasIndependentKey() const {
  return (rec::U16(CurrentStorage(), hostabi::kCellDetailFlags) &
          hostabi::kCellHasIndependentKey) != 0;
}

// Returns the word whether or not the flag is set, so HasIndependentKey has to be asked first.
uint16_t FCIndependentCellDetail::IndependentKeyValue() const {
  const size_t offset = UsesNewLayout() ? hostabi::kCellDetailKeyNew : hostabi::kCellDetailKeyOld;
  return rec::U16(CurrentStorage(), offset);
}
