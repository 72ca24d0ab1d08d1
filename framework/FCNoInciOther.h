// Records keyed by an item number whose incident (the key's second number) is
// always 0: read, write and add by item number.
#pragma once

#include <cstdint>

#include "framework/FCOther.h"

class __FCNoInciOther : public __FCOther {
 public:
  const char* NameOfClass() const override;
  bool RereadRecord() override;
  bool ReadFirst() override;

  virtual bool ReadItem(uint16_t n);
  virtual bool WriteItemAs(uint16_t n);
  virtual bool StoreAsItem(uint16_t n);
  // Files the held record as a new item; the host chooses its number.
  virtual bool AddAsNew();
  virtual uint16_t ItemNumber() const;
};
