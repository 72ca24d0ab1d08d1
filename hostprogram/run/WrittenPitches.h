// The pitches of a staff as its part is written, where the score's file
// writes them at another pitch than they sound: a transposing part of a
// MusicXML score, which the document holds at concert pitch and the writer
// writes back at its written pitch (see MeasureSpelling).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hostprogram/musicxml/TranspositionTable.h"
#include "hostprogram/run/OpenedScore.h"

namespace hostprogram {

// The written pitches of one score's staves.
class WrittenPitches {
 public:
  explicit WrittenPitches(const OpenedScore& score);

  // Whether the staff's notes are written at another pitch than they sound
  // in the measure.
  bool Transposes(uint16_t staff, uint16_t measure) const;

  // The names of the notes as the staff writes them in the measure, from
  // their concert names ("G4" on a B flat clarinet is written "A4").
  std::vector<std::string> Of(uint16_t staff, uint16_t measure,
                              const std::vector<std::string>& concert) const;

 private:
  // None for a score that holds every pitch as it is written.
  const TranspositionTable* table_ = nullptr;
};

}  // namespace hostprogram
