// Guards the MIDI keys the host gives for spelled pitches: diatonic steps
// around middle C, alterations against the key signature, sharps and flats
// in their orders, and counts beyond seven.
#include <gtest/gtest.h>

#include "simhost/testing/SimHostFixture.h"

namespace sim {
namespace {

namespace nr = hostabi::note_record;

// The first pitch word counts diatonic steps from middle C, the second the alteration on top of
// what the key gives the letter. The key's low byte is a signed count, sharps above zero and flats
// below, so 0x00FF is one flat.
struct MidiCase {
  const char* what;
  int16_t pitchWord1;
  int16_t pitchWord2;
  uint16_t keyValue;
  int16_t midi;
};

// Steps below zero round down to the octave: -8 is two octaves down plus six steps, 60 - 24 + 11 =
// 47. Key and alteration then add up: B4 is 71, one flat makes it 70, and a written -1 makes it
// 69.
const MidiCase kCases[] = {
    {"C4 under C major", 0, 0, 0x0000, 60},
    {"D4", 1, 0, 0x0000, 62},
    {"B3 below middle C", -1, 0, 0x0000, 59},
    {"C3 an octave down", -7, 0, 0x0000, 48},
    {"B2", -8, 0, 0x0000, 47},
    {"C5", 7, 0, 0x0000, 72},
    {"F4 under one sharp", 3, 0, 0x0001, 66},
    {"F4 raised under C major", 3, 1, 0x0000, 66},
    {"F4 natural under one sharp", 3, -1, 0x0001, 65},
    {"C4 under one sharp stays", 0, 0, 0x0001, 60},
    {"C4 under two sharps", 0, 0, 0x0002, 61},
    {"B4 under one flat", 6, 0, 0x00FF, 70},
    {"E4 under one flat stays", 2, 0, 0x00FF, 64},
    {"E4 under two flats", 2, 0, 0x00FE, 63},
    {"A4 under three flats", 5, 0, 0x00FD, 68},
    {"F4 under seven flats", 3, 0, 0x00F9, 64},
    {"B4 under seven sharps", 6, 0, 0x0007, 72},
    {"ten sharps count as seven", 6, 0, 0x000A, 72},
    {"128 flats count as seven", 3, 0, 0x0080, 64},
    {"mode bits do not matter", 3, 0, 0x0101, 66},
    {"double flat on a flat letter", 6, -1, 0x00FF, 69},
    {"double sharp written", 0, 2, 0x0000, 62},
};

class NoteToMidiTest : public SimHostFixture {};

TEST_F(NoteToMidiTest, MidiKeysOfSpelledPitches) {
  for (const auto& c : kCases) {
    // Zeroed anew for each case, so no field carries over from the case before.
    uint8_t note[nr::kSize] = {};
    rec::PutI16(note, nr::kPitchWord1, c.pitchWord1);
    rec::PutI16(note, nr::kPitchWord2, c.pitchWord2);
    rec::PutI16(note, nr::kNoteId, 4);
    EXPECT_EQ(FX_NoteToMidi(note, c.keyValue, kFrameworkVersion), c.midi) << c.what;
  }
}

TEST_F(NoteToMidiTest, CallIsLoggedWithTheNoteAndKey) {
  uint8_t note[nr::kSize] = {};
  rec::PutI16(note, nr::kPitchWord1, 3);
  rec::PutI16(note, nr::kPitchWord2, -1);
  // F4 is 65, the key's sharp raises it to 66 and the alteration takes it back to 65. The result
  // is read from the log, which holds the note's words as signed values.
  FX_NoteToMidi(note, 0x0001, kFrameworkVersion);
  const auto calls = host().Log().Of("FX_NoteToMidi");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].Arg("pitchWord1"), 3);
  EXPECT_EQ(calls[0].Arg("pitchWord2"), -1);
  EXPECT_EQ(calls[0].Arg("keyValue"), 1);
  EXPECT_EQ(calls[0].result, 65);
}

TEST_F(NoteToMidiTest, NullNoteGivesZero) {
  // Zero is also a real key number, so the result alone doesn't tell a caller that the note was
  // null.
  EXPECT_EQ(FX_NoteToMidi(nullptr, 0, kFrameworkVersion), 0);
}

}  // namespace
}  // namespace sim
