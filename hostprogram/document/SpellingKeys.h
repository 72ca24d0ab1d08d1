// The spelling keys of a document's cells for one walk over them (a grid, a
// written file). What a cell's key rests on (the measures' keys, a staff's
// settings with their changes, its cell keys) is read from the document once
// for the walk, and each staff's records when the walk first comes to the
// staff, so that the cells of a staff cost no lookups. The answers are those
// of CellSpelling looking each cell up in the document. The document's keys
// and staff settings must not change while the spelling keys are used; its
// entries may.
#pragma once

#include <cstdint>
#include <vector>

#include "hostprogram/document/CellSpelling.h"
#include "simhost/Document.h"

namespace hostprogram {

// Spelling keys of every cell, staff by staff.
class SpellingKeys {
 public:
  explicit SpellingKeys(const sim::Document& document);

  // The spelling of the cells of a measure of a staff. A walk that takes the
  // staves one after another reads each staff's records once.
  CellSpelling Of(uint16_t staff, uint16_t measure);

 private:
  // A settings change, or a cell key, of the staff being walked.
  struct Change {
    uint16_t measure = 0;
    int32_t position = 0;
    uint16_t flags = 0;
  };
  struct CellKey {
    uint16_t measure = 0;
    uint16_t flags = 0;
    uint16_t key = 0;
  };

  void ReadStaff(uint16_t staff);
  std::vector<Change>::const_iterator ChangeAfter(uint16_t measure, int32_t position) const;
  uint16_t FlagsAt(uint16_t measure, int32_t position) const;
  bool ChangesIn(uint16_t measure) const;
  uint16_t KeyInEffect(uint16_t measure, uint16_t flagsAtStart) const;
  uint16_t MeasureKey(uint16_t measure) const;

  const sim::Document& document_;
  std::vector<uint16_t> measureKeys_;  // by measure number, from 1
  bool walking_ = false;
  uint16_t staff_ = 0;
  bool hasStaff_ = false;
  uint16_t staffFlags_ = 0;
  std::vector<Change> changes_;
  std::vector<CellKey> cellKeys_;
};

}  // namespace hostprogram
