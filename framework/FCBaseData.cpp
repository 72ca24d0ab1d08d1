/*
 * Moves one record between the host and a byte buffer, filed under the object's current key. The
 * buffer is either the class's own storage or a heap block copied from another object, and only
 * the heap block is freed here. A recordSize of 0 means that nothing is held: a failed read sets
 * it, and writing or rereading then returns false without asking the host.
 */
#include "framework/FCBaseData.h"

#include <algorithm>
#include <cstring>

#include "host/EntityData.h"
#include "host/HostAbi.h"
#include "host/RecordBytes.h"

const char* __FCBaseData::NameOfClass() const { return "__FCBaseData"; }

__FCBaseData::~__FCBaseData() { ReleaseOwnedRecord(); }

void __FCBaseData::ForgetRecordStorage() {}

bool __FCBaseData::NeedsNewStorage() const { return false; }

uint32_t __FCBaseData::DataVersion() const { return hostabi::kFrameworkVersion; }

uint64_t __FCBaseData::RecordSize() const { return recordSize; }

void __FCBaseData::TakeRecordFrom(const __FCBaseData& other) {
  // An empty source changes nothing here. The key is not copied either, so a later write files the
  // copied bytes under this object's own key.
  if (other.recordSize == 0) return;
  ReleaseOwnedRecord();
  recordSize = other.recordSize;
  record = new uint8_t[recordSize];
  ownsRecord = true;
  ownedBytes = recordSize;
  std::memcpy(record, other.record, recordSize);
}

bool __FCBaseData::WriteRecord() {
  if (recordSize == 0) return false;
  return host::SaveEntityData(DataTag(), key, record, static_cast<int32_t>(RecordSize()),
                              DataVersion()) != 0;
}

bool __FCBaseData::RereadRecord() { return recordSize > 0 ? ReadRecord() : false; }

bool __FCBaseData::DeleteRecordData() {
  return host::DeleteEntityData(DataTag(), key, DataVersion()) != 0;
}

bool __FCBaseData::DeleteRecord() { return DeleteRecordData(); }

bool __FCBaseData::ReadNext() {
  // When there is no next record, the bytes already held stay as they are.
  if (host::NextEntityData(DataTag(), key, DataVersion()) == 0) return false;
  return ReadRecord();
}

bool __FCBaseData::ReadRecord() {
  // An owned block must be freed before the pointer is cleared, or nothing could release it later.
  if (record != nullptr && NeedsNewStorage()) {
    ReleaseOwnedRecord();
    ForgetRecordStorage();
    record = nullptr;
    recordSize = 0;
  }
  if (record == nullptr) record = RecordStorage();
  // The smaller limit wins: with an owned block of 20 bytes and 32 expected, the host is offered
  // 20.
  const int32_t room = std::min(ExpectedSize(), RoomBehindRecord());
  int32_t size = room;
  if (host::LoadEntityData(DataTag(), key, record, &size, DataVersion()) == 0) {
    // The buffer pointer stays set, so the next read can fill the same storage.
    recordSize = 0;
    return false;
  }
  // A host that reports more than it was given room for cannot have written
  // it; keep only what fits the storage.
  recordSize = static_cast<uint64_t>(std::clamp(size, 0, room));
  return true;
}

uint16_t __FCBaseData::KeyFirst() const { return rec::U16(key, hostabi::data_key::kFirst); }

uint16_t __FCBaseData::KeySecond() const { return rec::U16(key, hostabi::data_key::kSecond); }

int32_t __FCBaseData::KeyThird() const { return rec::I32(key, hostabi::data_key::kThird); }

void __FCBaseData::SetKey(uint16_t first, uint16_t second, int32_t third) {
  SetKeyFirstSecond(first, second);
  rec::PutI32(key, hostabi::data_key::kThird, third);
}

void __FCBaseData::SetKeyFirstSecond(uint16_t first, uint16_t second) {
  rec::PutU16(key, hostabi::data_key::kFirst, first);
  rec::PutU16(key, hostabi::data_key::kSecond, second);
}

void __FCBaseData::UseStorage(uint64_t size) {
  ReleaseOwnedRecord();
  record = RecordStorage();
  recordSize = size;
}

void __FCBaseData::ReleaseOwnedRecord() {
  // recordSize is left alone here; callers that go on using the object set it themselves.
  if (!ownsRecord) return;
  delete[] record;
  record = nullptr;
  ownsRecord = false;
  ownedBytes = 0;
}

int32_t __FCBaseData::RoomBehindRecord() const {
  if (!ownsRecord) return ExpectedSize();
  return static_cast<int32_t>(std::min<uint64_t>(ownedBytes, INT32_MAX));
}
