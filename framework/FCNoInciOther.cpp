/*
 * Turns item numbers into keys and leaves the transfer to the base class. Reading or writing by
 * number moves the object to that key even when the transfer then fails, and later calls use it.
 */
#include "framework/FCNoInciOther.h"

#include "host/EntityData.h"

const char* __FCNoInciOther::NameOfClass() const { return "__FCNoInciOther"; }

bool __FCNoInciOther::RereadRecord() {
  if (recordSize == 0) return false;
  return ReadItem(ItemNumber());
}

bool __FCNoInciOther::ReadFirst() { return ReadItem(1); }

bool __FCNoInciOther::ReadItem(uint16_t n) {
  SetKeyFirstSecond(n, 0);
  return ReadRecord();
}

bool __FCNoInciOther::WriteItemAs(uint16_t n) {
  SetKeyFirstSecond(n, 0);
  return WriteRecord();
}

bool __FCNoInciOther::StoreAsItem(uint16_t n) { return WriteItemAs(n); }

bool __FCNoInciOther::AddAsNew() {
  // Checked before the key changes, so an object without a record keeps its item number.
  if (recordSize == 0) return false;
  SetKeyFirstSecond(0xFFFF, 0xFFFF);
  return host::CreateEntityData(DataTag(), key, record, static_cast<int32_t>(RecordSize()),
                                DataVersion()) != 0;
}

uint16_t __FCNoInciOther::ItemNumber() const { return KeyFirst(); }
