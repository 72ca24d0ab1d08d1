/*
 * Converts by splitting a pitch into a diatonic step counted from C4 and an alteration relative to
 * the key. ToWords and FromWords undo each other for the step letters A to G under the same key
 * value.
 */
#include "hostprogram/musicxml/NoteSpelling.h"

namespace hostprogram {

namespace {

constexpr char kSteps[] = "CDEFGAB";

// Rounds down for a positive b, where plain division would round towards zero: -1 by 7 gives -1,
// not 0.
int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

}  // namespace

int NoteSpelling::StepIndex(char step) {
  for (int i = 0; i < 7; ++i) {
    if (kSteps[i] == step) return i;
  }
  return -1;
}

sim::PitchSpelling::Words NoteSpelling::ToWords(WrittenPitch pitch, uint16_t keyValue) {
  const int letter = StepIndex(pitch.step);
  return {static_cast<int16_t>((pitch.octave - 4) * 7 + letter),
          static_cast<int16_t>(pitch.alter - sim::PitchSpelling::KeyAlteration(letter, keyValue))};
}

// Step -1 gives octave offset -1 and letter -1 + 7 = 6, which is B3; ToWords turns B3 back into (3
// - 4) * 7 + 6 = -1.
WrittenPitch NoteSpelling::FromWords(sim::PitchSpelling::Words words, uint16_t keyValue) {
  const int octaveFromC4 = FloorDiv(words.pitchWord1, 7);
  const int letter = words.pitchWord1 - octaveFromC4 * 7;
  return {kSteps[letter], words.pitchWord2 + sim::PitchSpelling::KeyAlteration(letter, keyValue),
          4 + octaveFromC4};
}

std::string NoteSpelling::AccidentalFor(WrittenPitch pitch, uint16_t keyValue) {
  if (pitch.alter == sim::PitchSpelling::KeyAlteration(StepIndex(pitch.step), keyValue)) return "";
  switch (pitch.alter) {
    case -2:
      return "flat-flat";
    case -1:
      return "flat";
    case 0:
      return "natural";
    case 1:
      return "sharp";
    case 2:
      return "double-sharp";
    default:
      return "";
  }
}

}  // namespace hostprogram
