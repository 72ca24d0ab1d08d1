/*
 * Spells a note name by shifting its letter's natural words, kept for one key at a time; a name
 * that is not in the written form goes to NoteName::Read.
 */
#include "hostprogram/program/KeySpelling.h"

#include "hostprogram/program/NoteName.h"

namespace hostprogram {

sim::PitchSpelling::Words KeySpelling::Read(std::string_view name, uint16_t key) {
  const auto written = NoteName::WrittenPitch(name);
  if (!written) return NoteName::Read(name, key);
  // key_ starts as 0, which a caller may pass too, so ready_ tells whether the table was ever
  // filled.
  if (!ready_ || key != key_) UseKey(key);
  const sim::PitchSpelling::Words natural = letters_[static_cast<size_t>(written->letter - 'A')];
  // F sharp in octave 5 is the natural F with 7 added to the first word and 1 to the second.
  return {static_cast<int16_t>(natural.pitchWord1 + 7 * (written->octave - 4)),
          static_cast<int16_t>(natural.pitchWord2 + written->alteration)};
}

void KeySpelling::UseKey(uint16_t key) {
  for (char letter = 'A'; letter <= 'G'; ++letter) {
    letters_[static_cast<size_t>(letter - 'A')] = sim::PitchSpelling::FromWritten({letter, 0, 4}, key);
  }
  key_ = key;
  ready_ = true;
}

}  // namespace hostprogram
