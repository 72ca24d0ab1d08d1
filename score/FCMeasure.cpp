/*
 * Keeps one buffer per record layout and chooses between them by the host version at every use, so
 * storage, size and version word agree only while that version stays put. The key signature is
 * built from the record on the first request and from then on holds the key that counts: a write
 * puts its value into the record first, a copy refreshes it, and reading another item drops it.
 */
#include "score/FCMeasure.h"

#include "host/HostVersion.h"
#include "host/RecordBytes.h"

int32_t FCMeasure::ClassNumber() const { return 49; }

const char* FCMeasure::NameOfClass() const { return "FCMeasure"; }

FCMeasure::~FCMeasure() { delete keySignature; }

bool FCMeasure::UsesNewLayout() const { return !host::HostVersionBelow(hostabi::kHostVersion12); }

uint8_t* FCMeasure::CurrentStorage() { return UsesNewLayout() ? newLayoutRecord : oldLayoutRecord; }

uint8_t* FCMeasure::RecordStorage() { return CurrentStorage(); }

__FCBaseData* FCMeasure::CreateSameKind() const { return new FCMeasure; }

uint32_t FCMeasure::DataTag() const { return hostabi::kTagMeasure; }

uint32_t FCMeasure::DataVersion() const {
  return UsesNewLayout() ? hostabi::kHostVersion12 : hostabi::measure_record::kVersionOld;
}

int32_t FCMeasure::ExpectedSize() const {
  namespace m = hostabi::measure_record;
  return static_cast<int32_t>(UsesNewLayout() ? m::kSizeNew : m::kSizeOld);
}

void FCMeasure::TakeRecordFrom(const __FCBaseData& other) {
  auto* source = dynamic_cast<const FCMeasure*>(&other);
  if (source == nullptr) return;
  const int32_t size = ExpectedSize();
  // The host version must not cross the layout boundary between the source's read and this copy,
  // or the bytes come from the buffer that read did not fill.
  const uint8_t* from = UsesNewLayout() ? source->newLayoutRecord : source->oldLayoutRecord;
  rec::Copy(CurrentStorage(), 0, from, 0, static_cast<size_t>(size));
  UseStorage(static_cast<uint64_t>(size));
  // A key signature already handed out follows the new record, so that a
  // later write does not put the old key back.
  if (keySignature != nullptr) {
    keySignature->SetKeyCode(rec::U16(CurrentStorage(), hostabi::kMeasureKeyValue));
  }
}

bool FCMeasure::WriteRecord() {
  if (keySignature != nullptr) {
    rec::PutU16(CurrentStorage(), hostabi::kMeasureKeyValue, keySignature->KeyCode());
  }
  return __FCNoInciOther::WriteRecord();
}

bool FCMeasure::ReadItem(uint16_t n) {
  if (n == 0) return false;
  // Dropped before the read, so pointers from MeasureKey end here even when the read fails.
  delete keySignature;
  keySignature = nullptr;
  SetKeyFirstSecond(n, 0);
  return ReadRecord();
}

FCKeySignature* FCMeasure::MeasureKey() {
  if (recordSize == 0) return nullptr;
  if (keySignature == nullptr) {
    keySignature = new FCKeySignature;
    keySignature->SetKeyCode(rec::U16(CurrentStorage(), hostabi::kMeasureKeyValue));
  }
  return keySignature;
}
