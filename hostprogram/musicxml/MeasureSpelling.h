// How the new pitches of one staff and measure are written.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hostprogram/musicxml/Transposition.h"
#include "simhost/Note.h"
#include "simhost/PitchSpelling.h"

namespace hostprogram {

// The document holds a staff's pitches at concert pitch under the concert
// key; the file holds them as written, under the written key. A new pitch
// is written at its written pitch, with an <accidental> where its alteration
// differs from the one in effect for its letter and octave: that of the
// last note of the measure before it on the staff with that letter and
// octave, else the written key's. So a natural follows a sharp, and a sharp
// that an earlier note of the measure already shows is not shown again.
class MeasureSpelling {
 public:
  MeasureSpelling(uint16_t concertKey, const Transposition& transposition);

  // The written pitch of a document note. Throws ProgramError for a pitch
  // outside MusicXML's octaves 0 to 9.
  sim::PitchSpelling::Written WrittenPitch(const sim::Note& note) const;

  // Takes a written note of the measure (grace notes lead to the note at
  // their position, so they count before it).
  void Add(int32_t position, bool grace, sim::PitchSpelling::Written pitch);

  // The <accidental> value that a new note at position needs ("sharp",
  // "natural", "flat-flat" ...), empty where none is needed. Throws
  // ProgramError for an alteration that no accidental sign shows.
  std::string AccidentalFor(sim::PitchSpelling::Written pitch, int32_t position) const;

 private:
  struct Earlier {
    int32_t position;
    bool grace;
    sim::PitchSpelling::Written pitch;
  };

  uint16_t concertKey_;
  Transposition transposition_;
  uint16_t writtenKey_;
  std::vector<Earlier> notes_;
};

}  // namespace hostprogram
