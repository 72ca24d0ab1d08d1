// How the pitches of one staff and measure are written.
#pragma once

#include <cstdint>
#include <string>

#include "hostprogram/musicxml/Transposition.h"
#include "simhost/Note.h"
#include "simhost/PitchSpelling.h"

namespace hostprogram {

// The document holds a staff's pitches at concert pitch under the concert
// key; the file holds them as written, under the written key. Which notes
// need a sign is the reading rule's to say (AccidentalRule), for the whole
// measure at once.
class MeasureSpelling {
 public:
  MeasureSpelling(uint16_t concertKey, const Transposition& transposition);

  // The written pitch of a document note. Throws ProgramError for a pitch
  // outside MusicXML's octaves 0 to 9.
  sim::PitchSpelling::Written WrittenPitch(const sim::Note& note) const;

  // The fifths of the written key signature.
  int WrittenKeyFifths() const;

  // The <accidental> value that shows an alteration ("sharp", "natural",
  // "flat-flat" ...). Throws ProgramError for one that no sign shows.
  static std::string SignName(int alteration);

 private:
  uint16_t concertKey_;
  Transposition transposition_;
  uint16_t writtenKey_;
};

}  // namespace hostprogram
