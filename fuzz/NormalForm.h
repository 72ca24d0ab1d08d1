// The form in which the host accepts an entry record on a save: one to twelve
// note records, every unused note slot zero, each note's id copy matching its
// id, and either distinct nonzero ids or the single placeholder note of an
// entry saved without notes.
#pragma once

#include <cstdint>

class NormalForm {
 public:
  // Null when the 146-byte entry record is in normal form, else what is wrong.
  static const char* ProblemOf(const uint8_t* entry);
};
