// A staff's settings record. It keeps storage for the largest layout and
// reads and writes the layout of the running host: 136 bytes from host
// version 0x12000000, 132 from 0x11000000, 114 below.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/HostAbi.h"
#include "host/RecordBytes.h"
#include "score/FCStaffBase.h"

class FCStaff : public __FCStaffBase {
 public:
  int32_t ClassNumber() const override;
  const char* NameOfClass() const override;
  uint8_t* RecordStorage() override;
  __FCBaseData* CreateSameKind() const override;
  uint32_t DataTag() const override;
  uint32_t DataVersion() const override;
  int32_t ExpectedSize() const override;
  // Copies the other staff's storage of the current layout, held or not.
  void TakeRecordFrom(const __FCBaseData& other) override;
  // Asks the host for the staff after key {0, 0}.
  bool ReadFirst() override;

  uint8_t* FieldAt114() override;
  uint8_t* FlagsWord() override;
  uint8_t* FieldAt10() override;
  uint8_t* FieldAt4() override;
  uint8_t* FieldAt72() override;
  uint8_t* FieldAt20() override;
  uint8_t* FieldAt44() override;
  uint8_t* FieldAt132() override;
  uint8_t* FieldAt134() override;
  uint8_t* FieldAt32() override;
  uint8_t* FieldAt30() override;
  uint8_t* FieldAt12() override;
  uint8_t* FieldAt40() override;
  uint8_t* FieldAt46() override;
  uint8_t* FieldAt0() override;
  uint8_t* FieldAt18() override;
  uint8_t* FieldAt2() override;
  uint8_t* FieldAt16() override;
  uint8_t* FieldAt14() override;
  uint8_t* FieldAt36() override;
  uint8_t* FieldAt24() override;
  uint8_t* FieldAt28() override;
  uint8_t* FieldAt34() override;
  uint8_t* FieldAt26() override;

  // The 16-bit flag word (bit 0: key signature ignored; bit 15: cells may
  // have their own key); 0 on an object the host did not fill.
  uint16_t FlagsWordValue() const { return rec::U16(storage, hostabi::kStaffFlagsWord); }

  // Size of the running host's layout.
  static size_t LayoutSize();

 private:
  // The field at offset, or null when the current layout ends before it.
  uint8_t* FieldAt(size_t offset);

  uint8_t storage[hostabi::staff_record::kSize12] = {};
};
