/*
 * Spells a measure's pitches for the file: a document note becomes a written pitch, and the
 * accidental it needs follows from the notes added so far. All the notes that can bear on a pitch
 * must therefore be passed to Add before AccidentalFor is asked about it.
 */
#include "hostprogram/musicxml/MeasureSpelling.h"

#include "hostprogram/ProgramError.h"
#include "hostprogram/score/KeyCode.h"

namespace hostprogram {

namespace {

constexpr int kLowestOctave = 0;
constexpr int kHighestOctave = 9;

// The accidental signs by alteration, from three flats to three sharps.
constexpr const char* kAccidentals[] = {"triple-flat", "flat-flat",    "flat",        "natural",
                                        "sharp",       "double-sharp", "triple-sharp"};
constexpr int kMostAlteration = 3;

// The transposition's fifths are taken off the concert key's, and the mode stays: with KeyFifths
// of -2, a concert key of 0 fifths is written with 2.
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
  const auto concert =
      sim::PitchSpelling::ToWritten({note.pitchWord1, note.pitchWord2}, concertKey_);
  const auto written = transposition_.ToWritten(concert);
  if (written.octave < kLowestOctave || written.octave > kHighestOctave) {
    throw ProgramError("", "a pitch in octave " + std::to_string(written.octave) +
                               ", outside the octaves 0 to 9 that MusicXML writes");
  }
  return written;
}

void MeasureSpelling::Add(int32_t position, bool grace, sim::PitchSpelling::Written pitch) {
  notes_.push_back({position, grace, pitch});
}

std::string MeasureSpelling::AccidentalFor(sim::PitchSpelling::Written pitch,
                                           int32_t position) const {
  int inEffect =
      sim::PitchSpelling::KeyAlteration(sim::PitchSpelling::LetterIndex(pitch.letter), writtenKey_);
  const Earlier* last = nullptr;
  for (const auto& note : notes_) {
    // Other notes of the same chord share the position but are not grace notes, so they do not
    // count as earlier.
    const bool before = note.position < position || (note.position == position && note.grace);
    const bool sameLine = note.pitch.letter == pitch.letter && note.pitch.octave == pitch.octave;
    // Notes may be added in any order of position; at equal positions the one added last wins.
    if (before && sameLine && (last == nullptr || note.position >= last->position)) last = &note;
  }
  if (last != nullptr) inEffect = last->pitch.alteration;
  // This test comes first, so the range below matters only when a sign is needed.
  if (pitch.alteration == inEffect) return "";
  if (pitch.alteration < -kMostAlteration || pitch.alteration > kMostAlteration) {
    throw ProgramError("", "a pitch altered by " + std::to_string(pitch.alteration) +
                               " semitones, which no accidental sign shows");
  }
  // The offset moves -3..3 to 0..6: alteration 0 picks "natural" at 3, and 1 picks "sharp" at 4.
  return kAccidentals[pitch.alteration + kMostAlteration];
}

}  // namespace hostprogram
