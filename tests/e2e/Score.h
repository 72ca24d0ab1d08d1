// Score-like documents for the end-to-end cases, written through the
// simulated host's document: four staves in slots 1 to 4, twelve measures in
// C major, and passages written chord by chord by pitch name and read back
// the same way. The staves are numbered 7, 3, 9 and 5, so that a module that
// takes a slot for a staff number, or the other way round, is caught.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "simhost/CellAddress.h"
#include "simhost/Document.h"
#include "simhost/PitchSpelling.h"
#include "simhost/Region.h"

// Writes and reads passages of a simulated document.
class Score {
 public:
  static constexpr uint16_t kQuarter = 256;
  static constexpr uint16_t kMeasures = 12;
  static constexpr uint16_t kStaffOfSlot[] = {7, 3, 9, 5};

  // One entry: pitch names separated by spaces ("C4 E4"), or "rest".
  struct Chord {
    Chord(const char* text, uint16_t length = kQuarter) : pitches(text), duration(length) {}
    std::string pitches;
    uint16_t duration;
  };

  explicit Score(sim::Document& document) : document_(document) {}

  // The four staves and twelve measures; keys stay 0 (C major).
  void Lay();

  // Appends the chords to the cell, each starting where the previous one
  // ends, spelled under the key in effect there.
  void Write(sim::CellAddress cell, const std::vector<Chord>& chords);
  // Appends one entry whose notes carry exactly these pitch words.
  void WriteWords(sim::CellAddress cell, const std::vector<sim::PitchSpelling::Words>& notes,
                  uint16_t duration = kQuarter);
  // The cell's entries by name, "rest" for a rest.
  std::vector<std::string> Names(sim::CellAddress cell) const;
  // The cell's entries one after the other, joined by " | ".
  std::string Passage(sim::CellAddress cell) const;

  // The staff number in a slot of score order (1 to 4).
  static uint16_t StaffOf(int16_t slot) { return kStaffOfSlot[slot - 1]; }
  // The cell of the staff in a slot.
  static sim::CellAddress Cell(int16_t slot, uint16_t measure, uint16_t layer) {
    return {StaffOf(slot), measure, layer};
  }
  // The whole-measure region of one staff slot.
  static sim::Region Slot(int16_t slot, int16_t from, int16_t to) {
    return sim::Region::Slots(slot, slot, from, to);
  }

 private:
  sim::Document& document_;
};
