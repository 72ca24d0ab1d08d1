// Whether two notes are the same pitch: written alike under matching keys
// (the host is then not asked to convert), otherwise the same MIDI key number,
// each note converted under the key in effect at its own cell, or under key
// value 0 where its staff ignores the key.
#include <gtest/gtest.h>

#include <vector>

#include "engine/LooseEntry.h"
#include "engine/PitchIdentity.h"
#include "engine/PitchKeyCache.h"
#include "entries/EntryHostFixture.h"
#include "entries/FCNote.h"

namespace {

using Host = FakeEntryHost;

constexpr uint16_t kOneSharp = 0x0001;
constexpr uint16_t kOneFlatMinor = 0x01FF;
constexpr uint16_t kIndependentKeys = 0x8000;

class PitchIdentity : public EntryHostFixture {
 protected:
  static Host::Bytes Single(int16_t word1, int16_t word2) {
    return Host::Entry(256, 128, {{word1, word2, 1}});
  }
  static const FCNote* NoteOf(LooseEntry& entry) { return entry.Entry().NoteAt(0); }

  // The lookups of one command: made after the fake host is set up.
  PitchKeyCache keys;
};

TEST_F(PitchIdentity, WrittenAlikeInOneCellIsTheSamePitchWithoutConversion) {
  LooseEntry a(Single(60, 1), 4, 2);
  LooseEntry b(Single(60, 1), 4, 2);
  EXPECT_TRUE(NotesHaveSamePitch(NoteOf(a), NoteOf(b), keys));
  EXPECT_TRUE(fake.MidiKeyValues().empty());
}

TEST_F(PitchIdentity, UnderMatchingKeysADifferentSecondWordIsNotTheSameEvenIfItSoundsAlike) {
  fake.SetMeasureKey(1, kOneSharp);
  fake.SetMeasureKey(2, kOneSharp);
  LooseEntry a(Single(60, 0), 1, 1);
  LooseEntry b(Single(60, 1), 2, 3);
  ASSERT_EQ(Host::MidiOf(60, 0, kOneSharp), Host::MidiOf(60, 1, kOneSharp));
  EXPECT_FALSE(NotesHaveSamePitch(NoteOf(a), NoteOf(b), keys));
  EXPECT_TRUE(fake.MidiKeyValues().empty());
}

struct KeyCase {
  const char* name;
  int16_t otherWord1;
  uint16_t staffFlags;
  bool same;
  std::vector<uint16_t> keyValues;
};

// Note a (60/0) stands in measure 1 under C major, note b in measure 2 under
// one sharp, on staves 1 and 2 that both carry the flags given.
TEST_F(PitchIdentity, UnderDifferentKeysTheMidiKeyNumbersDecide) {
  const KeyCase cases[] = {
      {"written apart, sounding alike", 59, 0, true, {0, kOneSharp}},
      {"written apart, sounding apart", 60, 0, false, {0, kOneSharp}},
      {"staves ignoring the key convert under 0", 60, 1, true, {0, 0}},
      {"staves ignoring the key, written apart", 59, 1, false, {0, 0}},
  };
  for (const KeyCase& c : cases) {
    fake.Install();
    fake.SetMeasureKey(2, kOneSharp);
    fake.SetStaffFlags(1, c.staffFlags);
    fake.SetStaffFlags(2, c.staffFlags);
    LooseEntry a(Single(60, 0), 1, 1);
    LooseEntry b(Single(c.otherWord1, 0), 2, 2);
    PitchKeyCache caseKeys;
    EXPECT_EQ(NotesHaveSamePitch(NoteOf(a), NoteOf(b), caseKeys), c.same) << c.name;
    EXPECT_EQ(fake.MidiKeyValues(), c.keyValues) << c.name;
    EXPECT_EQ(NotesHaveSamePitch(NoteOf(b), NoteOf(a), caseKeys), c.same) << c.name << ", reversed";
  }
}

TEST_F(PitchIdentity, ACellsIndependentKeyCountsWhereItsStaffAllowsOne) {
  fake.SetStaffFlags(2, kIndependentKeys);
  fake.SetCellKey(2, 1, kOneFlatMinor);
  LooseEntry a(Single(60, 0), 1, 1);
  LooseEntry b(Single(61, 0), 1, 2);
  EXPECT_TRUE(NotesHaveSamePitch(NoteOf(a), NoteOf(b), keys));
  EXPECT_EQ(fake.MidiKeyValues(), (std::vector<uint16_t>{0, kOneFlatMinor}));
}

TEST_F(PitchIdentity, WithoutMidiConversionNotesUnderDifferentKeysAllMatch) {
  fake.Lacks("FX_NoteToMidi");
  fake.SetMeasureKey(2, kOneSharp);
  LooseEntry a(Single(60, 0), 1, 1);
  LooseEntry b(Single(10, 0), 2, 1);
  EXPECT_TRUE(NotesHaveSamePitch(NoteOf(a), NoteOf(b), keys));
}

TEST_F(PitchIdentity, NoSecondNoteIsNeverTheSame) {
  LooseEntry a(Single(60, 0));
  EXPECT_FALSE(NotesHaveSamePitch(NoteOf(a), nullptr, keys));
}

TEST_F(PitchIdentity, ANoteOfNoEntryIsComparedByItsWrittenPitchAlone) {
  fake.SetMeasureKey(2, kOneSharp);
  LooseEntry entry(Single(59, 0), 2, 1);
  Host::Bytes record = Single(59, 0);
  const FCNote loose(0, host::EntryNote(record.data(), 0), nullptr);
  EXPECT_TRUE(NotesHaveSamePitch(&loose, NoteOf(entry), keys));
  EXPECT_TRUE(NotesHaveSamePitch(NoteOf(entry), &loose, keys));
  host::SetNotePitch(host::EntryNote(record.data(), 0), 60, 0);
  EXPECT_FALSE(NotesHaveSamePitch(&loose, NoteOf(entry), keys));
  EXPECT_TRUE(fake.MidiKeyValues().empty());
}

TEST_F(PitchIdentity, MidiKeyOfANoteUsesTheKeyAtItsCell) {
  fake.SetMeasureKey(3, kOneSharp);
  LooseEntry entry(Single(60, 0), 3, 1);
  EXPECT_EQ(MidiKeyOfNote(*NoteOf(entry), keys), Host::MidiOf(60, 0, kOneSharp));
  EXPECT_EQ(fake.MidiKeyValues(), (std::vector<uint16_t>{kOneSharp}));
}

}  // namespace
