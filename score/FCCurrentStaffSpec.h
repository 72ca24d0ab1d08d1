// A staff's settings as in effect at one measure and one position in it, read
// under its own tag with the key {staff, measure, position}. It is read only:
// the item operations refuse.
#pragma once

#include <cstdint>

#include "score/FCStaff.h"

class FCCurrentStaffSpec : public FCStaff {
 public:
  const char* NameOfClass() const override;
  uint32_t DataTag() const override;
  bool ReadItem(uint16_t n) override;
  bool WriteItemAs(uint16_t n) override;
  bool AddAsNew() override;
  // Settings in effect at one place have no incidents of their own.
  virtual int32_t IncidentCount() const;

  // Reads the settings of staff in effect at position inside measure.
  bool ReadForStaffAt(int16_t staff, int16_t measure, int32_t position);
};
