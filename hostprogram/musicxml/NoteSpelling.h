// Written pitches of MusicXML notes and the host's pitch words.
#pragma once

#include <cstdint>
#include <string>

#include "simhost/PitchSpelling.h"

namespace hostprogram {

// A <pitch> as the file writes it: step letter, chromatic alteration in
// semitones (the sounding alteration, not the sign shown) and octave.
struct WrittenPitch {
  char step = 'C';
  int alter = 0;
  int octave = 4;

  bool operator==(const WrittenPitch&) const = default;
};

// Converts between written pitches and pitch words under a key value, and
// says which accidental sign a written pitch needs under a key.
class NoteSpelling {
 public:
  // Index of a step letter, C = 0 ... B = 6; -1 for anything else.
  static int StepIndex(char step);

  // pitchWord1 is the diatonic step from C4, pitchWord2 the alteration
  // against what the key gives the letter.
  static sim::PitchSpelling::Words ToWords(WrittenPitch pitch, uint16_t keyValue);
  static WrittenPitch FromWords(sim::PitchSpelling::Words words, uint16_t keyValue);

  // The <accidental> value a pitch needs where its alteration differs from
  // the key's ("sharp", "natural", "flat-flat", ...); empty where the key
  // gives the letter that alteration.
  static std::string AccidentalFor(WrittenPitch pitch, uint16_t keyValue);
};

}  // namespace hostprogram
