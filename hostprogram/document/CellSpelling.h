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
  // What the cell's spelling rests on, as the document gives it: the key in
  // effect at the cell, the staff's flag word at the measure's start, and
  // whether the staff's settings change somewhere inside the measure.
  struct Basis {
    uint16_t keyInEffect = 0;
    uint16_t flagsAtStart = 0;
    bool varies = false;
  };

  // Looks the basis up in the document.
  CellSpelling(const sim::Document& document, uint16_t staff, uint16_t measure);
  // With a basis found otherwise (see SpellingKeys).
  CellSpelling(const sim::Document& document, uint16_t staff, uint16_t measure, Basis basis);

  uint16_t KeyAt(int32_t position) const;

 private:
  static Basis BasisOf(const sim::Document& document, uint16_t staff, uint16_t measure);
  uint16_t KeyFrom(int32_t position) const;

  const sim::Document& document_;
  uint16_t staff_;
  uint16_t measure_;
  uint16_t keyInEffect_;
  bool varies_;
  uint16_t key_;  // where it does not vary
};

}  // namespace hostprogram
