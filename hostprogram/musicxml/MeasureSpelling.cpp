/*
 * Converts a document note to the pitch the file shows, for one staff and measure. The constructor
 * derives the written key once from the concert key and the transposition; WrittenPitch spells the
 * note at concert pitch first and transposes the result.
 */
#include "hostprogram/musicxml/MeasureSpelling.h"

#include "hostprogram/common/ProgramError.h"
#include "hostprogram/model/AccidentalSigns.h"
#include "hostprogram/model/KeyCode.h"

namespace hostprogram {

namespace {

constexpr int kLowestOctave = 0;
constexpr int kHighestOctave = 9;

// The mode stays and only the fifths move: a concert key of 0 fifths with a transposition of -2 is
// written with 2.
uint16_t WrittenKeyOf(uint16_t concertKey, const Transposition& transposition) {
  return KeyCode::FromFifths(KeyCode::Fifths(concertKey) - transposition.KeyFifths(),
                             KeyCode::IsMinor(concertKey));
}

}  // namespace

MeasureSpelling::MeasureSpelling(uint16_t concertKey, const Transposition& transposition)
    : concertKey_(concertKey),
      transposition_(transposition),
      writtenKey_(WrittenKeyOf(concertKey, transposition)) {}

sim::PitchSpelling::Written MeasureSpelling::WrittenPitch(const sim::Note& note) const {
  // The note's words are spelled under the concert key, so this must precede the transposition.
  const auto concert =
      sim::PitchSpelling::ToWritten({note.pitchWord1, note.pitchWord2}, concertKey_);
  const auto written = transposition_.ToWritten(concert);
  if (written.octave < kLowestOctave || written.octave > kHighestOctave) {
    // The place is left empty because neither the note nor this class holds a position in the
    // file.
    throw ProgramError("", "a pitch in octave " + std::to_string(written.octave) +
                               ", outside the octaves 0 to 9 that MusicXML writes");
  }
  return written;
}

int MeasureSpelling::WrittenKeyFifths() const { return KeyCode::Fifths(writtenKey_); }

std::string MeasureSpelling::SignName(int alteration) {
  const auto name = AccidentalSigns::NameOf(alteration);
  if (!name) {
    throw ProgramError("", "a pitch altered by " + std::to_string(alteration) +
                               " semitones, which no accidental sign shows");
  }
  return std::string(*name);
}

}  // namespace hostprogram
