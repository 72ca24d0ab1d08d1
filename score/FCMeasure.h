// A measure's record, filed by measure number: 26 bytes below host version
// 0x12000000, 30 from it on, with the measure's key value at bytes 2-3. The
// measure hands out its key as a key signature object that it owns.
#pragma once

#include <cstdint>

#include "framework/FCNoInciOther.h"
#include "host/HostAbi.h"
#include "score/FCKeySignature.h"

class FCMeasure : public __FCNoInciOther {
 public:
  int32_t ClassNumber() const override;
  const char* NameOfClass() const override;
  ~FCMeasure() override;
  uint8_t* RecordStorage() override;
  __FCBaseData* CreateSameKind() const override;
  uint32_t DataTag() const override;
  uint32_t DataVersion() const override;
  int32_t ExpectedSize() const override;
  // Copies the other measure's storage of the current layout.
  void TakeRecordFrom(const __FCBaseData& other) override;
  // Writes the key signature's value into the record first, when it exists.
  bool WriteRecord() override;
  // Item 0 is no measure: false, and the key signature is kept.
  bool ReadItem(uint16_t n) override;

  // The measure's key, owned by the measure; null while no record is held.
  // Valid until the measure is destroyed or reads another item.
  FCKeySignature* MeasureKey();

 private:
  bool UsesNewLayout() const;
  uint8_t* CurrentStorage();

  FCKeySignature* keySignature = nullptr;
  uint8_t oldLayoutRecord[hostabi::measure_record::kSizeOld] = {};
  uint8_t newLayoutRecord[hostabi::measure_record::kSizeNew] = {};
};
