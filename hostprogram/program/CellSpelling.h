// The key under which the note names of one cell's entries are spelled: the
// key in effect at the cell, or no key where the staff ignores key
// signatures at the entry (there a written sharp is a sharp whatever the
// key, as the host sounds it). It is looked up once for the cell, and again
// for each entry only where the staff's settings change inside the measure.
#pragma once

#include <cstdint>

#include "simhost/Document.h"

namespace hostprogram {

// Spelling keys of one cell.
class CellSpelling {
 public:
  CellSpelling(const sim::Document& document, uint16_t staff, uint16_t measure);

  uint16_t KeyAt(int32_t position) const;

 private:
  uint16_t KeyFrom(int32_t position) const;

  const sim::Document& document_;
  uint16_t staff_;
  uint16_t measure_;
  uint16_t keyInEffect_;
  bool varies_;
  uint16_t key_ = 0;  // where it does not vary
};

}  // namespace hostprogram
