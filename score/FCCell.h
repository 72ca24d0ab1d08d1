// One measure on one staff, and the key signature in effect there: the cell's
// own key when its staff allows one and the cell has it, else the measure's.
#pragma once

#include <cstdint>

#include "framework/FCBase.h"
#include "score/FCKeySignature.h"

class FCCell : public __FCBase {
 public:
  FCCell(int32_t measure, int32_t staff);
  FCCell(const FCCell&) = delete;
  FCCell& operator=(const FCCell&) = delete;

  const char* NameOfClass() const override;
  ~FCCell() override;

  // The cell's own key signature, made on the first call and refreshed on
  // every call. The cell owns it: the caller must not delete it or use it
  // after the cell is gone. When no key can be read it keeps its last value
  // (C major on a new cell).
  FCKeySignature* KeyInEffect();
  // Writes the cell's independent key into target (not owned); true when the
  // cell has one.
  bool ReadIndependentKey(FCKeySignature* target);
  // Writes the measure's key into the cell's key signature; false when the
  // measure is 0, cannot be read or holds no record.
  bool ReadMeasureKey();

  int32_t Measure() const { return measure; }
  int32_t Staff() const { return staff; }

 private:
  // The cell's key signature, made when first needed.
  FCKeySignature* OwnKey();

  int32_t measure;
  int32_t staff;
  FCKeySignature* keySignature = nullptr;
};
