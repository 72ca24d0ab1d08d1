// A cell's own detail record (20 bytes), filed under {staff, measure, 0}. Its
// flag word tells whether the cell has a key of its own, and where the key
// value lies depends on the host version: bytes 0-1 below 0x12000000, bytes
// 14-15 from it on.
#pragma once

#include <cstdint>

#include "framework/FCNoInciCellDetail.h"
#include "host/HostAbi.h"

class FCCell;

class FCIndependentCellDetail : public __FCNoInciCellDetail {
 public:
  // Starts with a zeroed record of the current layout, held and 20 bytes long.
  FCIndependentCellDetail();

  int32_t ClassNumber() const override;
  const char* NameOfClass() const override;
  uint8_t* RecordStorage() override;
  __FCBaseData* CreateSameKind() const override;
  uint32_t DataTag() const override;
  uint32_t DataVersion() const override;
  int32_t ExpectedSize() const override;
  // Always 20, whatever the host delivered.
  uint64_t RecordSize() const override;
  // Copies the other detail's storage of the current layout.
  void TakeRecordFrom(const __FCBaseData& other) override;
  // Reads the detail of the cell set with SetCell; false without a cell.
  bool ReadFirst() override;
  // One detail per cell: there is no next one.
  bool ReadNext() override;
  // A detail without incidents has none to clear or report.
  virtual void ClearIncidents();
  virtual bool HasIncidents() const;

  // cell is not owned; it must outlive every ReadFirst call.
  void SetCell(const FCCell* owner) { cell = owner; }
  // Bit 11 of the flag word.
  bool HasIndependentKey() const;
  // The cell's own key value in the current layout.
  uint16_t IndependentKeyValue() const;

 private:
  static bool UsesNewLayout();
  const uint8_t* CurrentStorage() const;

  const FCCell* cell = nullptr;
  uint8_t newLayoutRecord[hostabi::cell_detail_record::kSize] = {};
  uint8_t oldLayoutRecord[hostabi::cell_detail_record::kSize] = {};
};
