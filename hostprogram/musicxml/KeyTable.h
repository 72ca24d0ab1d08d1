// The key signature of every cell of a score, and how the document holds it.
#pragma once

#include <cstdint>
#include <vector>

#include "simhost/Document.h"

namespace hostprogram {

// Key values (the host's signed accidental count in bits 0-7, mode in bits
// 8-13) for every staff and measure, at concert pitch. The document keeps one
// key per measure: the key most staves have there (of keys that tie, the one
// that reaches the count first in score order). A staff that differs from it
// in some measure, such as a staff given a key of its own or a horn written
// without key signature, takes independent cell keys: its flag word allows
// them and each such cell carries its key.
class KeyTable {
 public:
  KeyTable(uint16_t staffCount, uint16_t measureCount);

  void Set(uint16_t staff, uint16_t measure, uint16_t keyValue);
  uint16_t At(uint16_t staff, uint16_t measure) const;
  uint16_t MeasureKey(uint16_t measure) const;

  // Writes the measure keys, the staff settings and the cell keys; the
  // document already has the staves and measures.
  void ApplyTo(sim::Document& document) const;

 private:
  uint16_t& Cell(uint16_t staff, uint16_t measure);

  uint16_t staffCount_;
  uint16_t measureCount_;
  std::vector<uint16_t> keys_;
};

}  // namespace hostprogram
