/*
 * Reads a part's interval, applies it to pitches and puts it into words. Read folds octave changes
 * into steps and semitones, so ToConcert needs only those two numbers and ToWritten their
 * negatives. Steps move the letter and semitones the sound, so neither can stand in for the other.
 * Describe tells the interval from the written side, opposite in direction to the stored one.
 */
#include "hostprogram/musicxml/Transposition.h"

#include <cstdlib>

namespace hostprogram {

namespace {

constexpr int kMostOctaves = 8;
// The letter steps of the interval that a notation program gives each count
// of semitones within an octave.
constexpr int kStepsOfSemitones[12] = {0, 1, 1, 2, 2, 3, 3, 4, 5, 5, 6, 6};
// Semitones of the major or perfect interval of each count of steps.
constexpr int kPlainSemitones[7] = {0, 2, 4, 5, 7, 9, 11};

// The size is looked up without its sign, so that an interval down mirrors the one up and the
// table index is never negative: -14 gives 7 + 1 steps, returned as -8.
int StepsOf(int semitones) {
  const int size = std::abs(semitones);
  const int steps = 7 * (size / 12) + kStepsOfSemitones[size % 12];
  return semitones < 0 ? -steps : steps;
}

std::string Ordinal(int number) {
  const int last = number % 10;
  // 11 to 13 take "th" despite their last digit, as in "12th" against "22nd".
  const bool teen = number % 100 >= 11 && number % 100 <= 13;
  const char* suffix = teen ? "th" : last == 1 ? "st" : last == 2 ? "nd" : last == 3 ? "rd" : "th";
  return std::to_string(number) + suffix;
}

// "a major 2nd", "a perfect 5th", "an octave", "2 octaves", "an augmented
// unison", for an interval counted upwards.
std::string IntervalName(int steps, int semitones) {
  const int octaves = steps / 7;
  const int simple = steps % 7;
  // How far the interval is from the plain one: 2 steps and 3 semitones give 3 - 4 = -1, a minor
  // 3rd; 8 steps and 14 semitones give 0, a major 9th.
  const int offset = semitones - 12 * octaves - kPlainSemitones[simple];
  if (simple == 0 && offset == 0) {
    return octaves == 1 ? "an octave" : std::to_string(octaves) + " octaves";
  }
  // Unisons, 4ths and 5ths have no minor form, so one semitone less makes them diminished at once.
  const bool perfect = simple == 0 || simple == 3 || simple == 4;
  std::string quality;
  if (offset > 0) {
    quality = offset == 1 ? "augmented" : "doubly augmented";
  } else if (offset == 0) {
    quality = perfect ? "perfect" : "major";
  } else if (!perfect && offset == -1) {
    quality = "minor";
  } else {
    quality = "diminished";
  }
  const std::string number = steps == 0 ? "unison" : Ordinal(steps + 1);
  return (quality == "augmented" ? "an " : "a ") + quality + " " + number;
}

}  // namespace

Transposition Transposition::Read(pugi::xml_node transpose, const XmlNumber::Place& place) {
  Transposition transposition;
  const auto chromatic = transpose.child("chromatic");
  if (chromatic) {
    transposition.semitones = static_cast<int>(
        XmlNumber::InRange(chromatic, -12 * kMostOctaves, 12 * kMostOctaves, place));
  }
  const auto diatonic = transpose.child("diatonic");
  // Missing steps are derived before the octave change is added, or its octaves would count twice.
  // With chromatic -2 and octave-change -1, steps go from -1 to -8 and semitones from -2 to -14.
  transposition.steps = diatonic ? static_cast<int>(XmlNumber::InRange(diatonic, -7 * kMostOctaves,
                                                                       7 * kMostOctaves, place))
                                 : StepsOf(transposition.semitones);
  const auto octaves = transpose.child("octave-change");
  if (octaves) {
    const auto change =
        static_cast<int>(XmlNumber::InRange(octaves, -kMostOctaves, kMostOctaves, place));
    transposition.steps += 7 * change;
    transposition.semitones += 12 * change;
  }
  const auto doubled = transpose.child("double");
  if (doubled) {
    // Anything but "yes", a missing attribute included, means below.
    transposition.doubling = std::string(doubled.attribute("above").value()) == "yes"
                                 ? Doubling::Above
                                 : Doubling::Below;
  }
  return transposition;
}

sim::PitchSpelling::Written Transposition::ToConcert(sim::PitchSpelling::Written written) const {
  return sim::PitchSpelling::Transposed(written, steps, semitones);
}

sim::PitchSpelling::Written Transposition::ToWritten(sim::PitchSpelling::Written concert) const {
  return sim::PitchSpelling::Transposed(concert, -steps, -semitones);
}

std::string Transposition::Describe() const {
  std::string text = "written at concert pitch";
  if (steps != 0 || semitones != 0) {
    // The part is written by the interval's opposite: a part that sounds
    // lower is written higher.
    const bool soundsLower = steps < 0 || (steps == 0 && semitones < 0);
    // IntervalName counts upwards, so a downward interval is passed with both signs turned: -1 and
    // -2 become "a major 2nd higher".
    text = "written " +
           (soundsLower ? IntervalName(-steps, -semitones) : IntervalName(steps, semitones)) +
           (soundsLower ? " higher" : " lower");
  }
  if (doubling == Doubling::Below) text += ", doubled an octave below";
  if (doubling == Doubling::Above) text += ", doubled an octave above";
  return text;
}

}  // namespace hostprogram
