// Base of every object that stands for a record of the document. It holds the
// record bytes, the 8-byte key under which the host files them and the
// record's size, and turns the host's entity data functions into read, write,
// create, delete and step operations. Concrete classes supply only what
// differs by record kind: storage, tag, version word and size.
#pragma once

#include <cstdint>

#include "framework/FCBase.h"

class __FCBaseData : public __FCBase {
 public:
  __FCBaseData() = default;
  __FCBaseData(const __FCBaseData&) = delete;
  __FCBaseData& operator=(const __FCBaseData&) = delete;

  int32_t ClassNumber() const override = 0;
  const char* NameOfClass() const override;
  ~__FCBaseData() override;
  // The storage a read fills when the object holds no record.
  virtual uint8_t* RecordStorage() = 0;
  virtual void ForgetRecordStorage();
  virtual bool NeedsNewStorage() const;
  // A new, empty object of the same class, owned by the caller.
  virtual __FCBaseData* CreateSameKind() const = 0;
  virtual uint32_t DataTag() const = 0;
  virtual uint32_t DataVersion() const;
  // The room asked for when reading.
  virtual int32_t ExpectedSize() const = 0;
  virtual uint64_t RecordSize() const;
  virtual void TakeRecordFrom(const __FCBaseData& other);
  virtual bool WriteRecord();
  virtual bool RereadRecord();
  virtual bool DeleteRecordData();
  virtual bool DeleteRecord();
  virtual bool ReadFirst() = 0;
  virtual bool ReadNext();

  // Reads the record filed under the current key.
  bool ReadRecord();

  const uint8_t* Record() const { return record; }
  uint8_t* Key() { return key; }
  uint16_t KeyFirst() const;
  uint16_t KeySecond() const;
  int32_t KeyThird() const;
  void SetKey(uint16_t first, uint16_t second, int32_t third);
  void SetKeyFirstSecond(uint16_t first, uint16_t second);

 protected:
  // Points the record at the class's own storage holding size bytes.
  void UseStorage(uint64_t size);

  uint8_t* record = nullptr;
  bool ownsRecord = false;
  uint64_t recordSize = 0;
  uint8_t key[8] = {};

 private:
  void ReleaseOwnedRecord();
  // Room behind record: the owned block's size, or ExpectedSize() for the
  // class's own storage.
  int32_t RoomBehindRecord() const;

  uint64_t ownedBytes = 0;
};
