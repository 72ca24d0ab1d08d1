// Guards the conversion between pitch names and pitch words under a key, so
// that documents built from names hold the pitches the names say.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "simhost/PitchSpelling.h"

namespace sim {
namespace {

struct NameCase {
  const char* name;
  uint16_t keyValue;
  int16_t pitchWord1;
  int16_t pitchWord2;
  int midi;
};

const NameCase kCases[] = {
    {"C4", 0x0000, 0, 0, 60},      {"D4", 0x0000, 1, 0, 62},   {"B3", 0x0000, -1, 0, 59},
    {"F#5", 0x0000, 10, 1, 78},    {"F#5", 0x0001, 10, 0, 78}, {"F4", 0x0001, 3, -1, 65},
    {"Bb3", 0x0000, -1, -1, 58},   {"Bb3", 0x00FF, -1, 0, 58}, {"B3", 0x00FF, -1, 1, 59},
    {"Cx4", 0x0000, 0, 2, 62},     {"Cx4", 0x0002, 0, 1, 62},  {"Ebb2", 0x0000, -12, -2, 38},
    {"Ebb2", 0x00FD, -12, -1, 38}, {"C-1", 0x0000, -35, 0, 0}, {"G#x4", 0x0000, 4, 3, 70},
};

TEST(PitchNameTest, NamesGiveWordsUnderTheKeyAndBack) {
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.name) + " under key " + std::to_string(c.keyValue));
    const auto words = PitchSpelling::FromName(c.name, c.keyValue);
    EXPECT_EQ(words, (PitchSpelling::Words{c.pitchWord1, c.pitchWord2}));
    EXPECT_EQ(PitchSpelling::MidiKey(words, c.keyValue), c.midi);
    EXPECT_EQ(PitchSpelling::ToName(words, c.keyValue), c.name);
  }
}

// Names are put together in place when they have few accidentals and bit by
// bit otherwise, and the letter and octave are worked out for every step the
// word holds: both ways, and at the words' very ends, give the full name.
TEST(PitchNameTest, NamesAtTheEdgesOfTheWordsAreSpelledInFull) {
  struct Case {
    PitchSpelling::Words words;
    std::string name;
  };
  const Case cases[] = {
      {{-1, 0}, "B3"},
      {{-7, 0}, "C3"},
      {{-8, 0}, "B2"},
      {{-32768, 0}, "B-4678"},
      {{32767, 0}, "C4685"},
      {{0, 16}, "C" + std::string(8, 'x') + "4"},
      {{0, 17}, "C#" + std::string(8, 'x') + "4"},
      {{0, -8}, "C" + std::string(8, 'b') + "4"},
      {{0, -9}, "C" + std::string(9, 'b') + "4"},
      {{-32768, 32767}, "B#" + std::string(16383, 'x') + "-4678"},
      {{32767, -32768}, "C" + std::string(32768, 'b') + "4685"},
  };
  for (const auto& c : cases) {
    const std::string name = PitchSpelling::ToName(c.words, 0);
    EXPECT_EQ(name, c.name) << c.words.pitchWord1 << " " << c.words.pitchWord2;
    std::string after = "C4+";
    PitchSpelling::AppendName(after, c.words, 0);
    EXPECT_EQ(after, "C4+" + c.name);
  }
}

TEST(PitchNameTest, ANameSoundsTheSameUnderEveryKey) {
  for (const char* name : {"F#5", "Bb3", "E4", "Cx4", "Abb2"}) {
    const int expected = PitchSpelling::MidiKey(PitchSpelling::FromName(name, 0), 0);
    for (int count = -9; count <= 9; ++count) {
      const auto key = static_cast<uint16_t>(static_cast<uint8_t>(count));
      EXPECT_EQ(PitchSpelling::MidiKey(PitchSpelling::FromName(name, key), key), expected)
          << name << " under " << count;
    }
  }
}

struct IntervalCase {
  PitchSpelling::Written from;
  int steps;
  int semitones;
  PitchSpelling::Written to;
};

// Written pitches of transposing instruments and their sounding pitches:
// the letter follows the steps across octave boundaries, the alteration
// takes what the semitones leave.
const IntervalCase kIntervals[] = {
    {{'C', 0, 4}, 0, 0, {'C', 0, 4}},
    {{'D', 0, 5}, -1, -2, {'C', 0, 5}},   // B flat instrument: a major second down
    {{'C', 0, 5}, -1, -2, {'B', -1, 4}},  // ... across the octave's boundary
    {{'F', 1, 4}, -1, -2, {'E', 0, 4}},   // a sharp that the interval takes back
    {{'E', 0, 4}, -2, -3, {'C', 1, 4}},   // A instrument: a minor third down
    {{'G', 0, 4}, -4, -7, {'C', 0, 4}},   // horn in F: a perfect fifth down
    {{'B', -1, 3}, -4, -7, {'E', -1, 3}},
    {{'D', 0, 5}, -8, -14, {'C', 0, 4}},  // a major ninth down
    {{'C', 0, 4}, 7, 12, {'C', 0, 5}},    // an octave up
    {{'C', 0, 4}, 0, 1, {'C', 1, 4}},     // an augmented unison
    {{'B', 2, 3}, 1, 1, {'C', 2, 4}},
};

TEST(PitchNameTest, TransposedPitchKeepsItsSoundAndSpelling) {
  for (const auto& c : kIntervals) {
    SCOPED_TRACE(std::string(1, c.from.letter) + std::to_string(c.from.alteration) + "/" +
                 std::to_string(c.from.octave) + " by " + std::to_string(c.steps) + " steps, " +
                 std::to_string(c.semitones) + " semitones");
    const auto to = PitchSpelling::Transposed(c.from, c.steps, c.semitones);
    EXPECT_EQ(to, c.to);
    EXPECT_EQ(PitchSpelling::MidiKey(PitchSpelling::FromWritten(to, 0), 0),
              PitchSpelling::MidiKey(PitchSpelling::FromWritten(c.from, 0), 0) + c.semitones);
    EXPECT_EQ(PitchSpelling::Transposed(to, -c.steps, -c.semitones), c.from) << "and back";
  }
}

TEST(PitchNameTest, MalformedNamesAreRejected) {
  for (const char* name : {"", "H4", "c4", "C", "C#", "4", "C4x", "C 4", "Cb-", "C1234"}) {
    EXPECT_THROW(PitchSpelling::FromName(name, 0), std::invalid_argument) << name;
  }
}

// The checked form gives the words FromWritten gives wherever they hold the
// pitch, and none one step or one semitone past what a 16-bit word holds,
// whichever way the key moves the letter.
TEST(PitchNameTest, TheCheckedFormRefusesWhatTheWordsCannotHold) {
  const struct {
    PitchSpelling::Written pitch;
    uint16_t keyValue;
    bool held;
  } cases[] = {
      {{'F', 1, 5}, 0x0001, true},
      {{'C', 0, 4685}, 0x0000, true},    // step 32767
      {{'D', 0, 4685}, 0x0000, false},   // step 32768
      {{'C', 0, -4677}, 0x0000, true},   // step -32767
      {{'B', 0, -4678}, 0x0000, true},   // step -32768
      {{'A', 0, -4678}, 0x0000, false},  // step -32769
      {{'C', 32767, 4}, 0x0000, true},
      {{'C', 32768, 4}, 0x0000, false},
      {{'F', 32768, 4}, 0x0001, true},  // the key's sharp takes one off
      {{'B', -32768, 4}, 0x0000, true},
      {{'B', -32768, 4}, 0x00FF, true},  // the key's flat adds one back
      {{'C', -32768, 4}, 0x00FF, true},
      {{'E', -32769, 4}, 0x00FE, true},
      {{'E', -32769, 4}, 0x0000, false},
  };
  for (const auto& c : cases) {
    const auto words = PitchSpelling::HeldFromWritten(c.pitch, c.keyValue);
    EXPECT_EQ(words.has_value(), c.held)
        << c.pitch.letter << c.pitch.alteration << " " << c.pitch.octave;
    if (words && c.held) {
      EXPECT_EQ(PitchSpelling::ToWritten(*words, c.keyValue), c.pitch) << c.pitch.letter;
    }
  }
  EXPECT_EQ(PitchSpelling::HeldFromWritten({'H', 0, 4}, 0), std::nullopt);
}

}  // namespace
}  // namespace sim
