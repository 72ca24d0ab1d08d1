// Whether two notes are the same pitch: written alike under matching keys
// (the host is then not asked to convert), otherwise the same MIDI key number,
// each note converted under the key in effect at its own cell, or under key
// value 0 where its staff ignores the key.
#include <gtest/gtest.h>

#include <vector>

#include "engine/PitchIdentity.h"
#include "engine/PitchKeyCache.h"
#include "engine/testing/EngineHostFixture.h"
#include "engine/testing/HostRecords.h"
#include "engine/testing/LooseEntry.h"
#include "entries/FCNote.h"

namespace {

using host_records::NoteEntry;
using host_records::Record;
using host_records::RecordOf;
using host_records::Words;
using sim::PitchSpelling;

constexpr uint16_t kCMajor = 0x0000;
constexpr uint16_t kOneSharp = 0x0001;
constexpr uint16_t kOneFlatMinor = 0x01FF;

// Three staves and four measures, C major unless a test sets a key.
class PitchIdentity : public EngineHostFixture<> {
 protected:
  void SetUp() override {
    EngineHostFixture::SetUp();
    LayScore(3, 4);
  }
  static Record Single(Words pitch) { return RecordOf(NoteEntry(256, 128, {pitch})); }
  static Words Spell(const char* name, uint16_t keyValue) {
    return PitchSpelling::FromName(name, keyValue);
  }
  static const FCNote* NoteOf(LooseEntry& entry) { return entry.Entry().NoteAt(0); }

  // The lookups of one command: made after the host is set up.
  PitchKeyCache keys;
};

TEST_F(PitchIdentity, WrittenAlikeInOneCellIsTheSamePitchWithoutConversion) {
  LooseEntry a(Single(Spell("C#4", kCMajor)), 4, 2);
  LooseEntry b(Single(Spell("C#4", kCMajor)), 4, 2);
  EXPECT_TRUE(NotesHaveSamePitch(NoteOf(a), NoteOf(b), keys));
  EXPECT_TRUE(MidiKeyValues().empty());
}

TEST_F(PitchIdentity, UnderMatchingKeysNotesWrittenApartAreNotTheSameEvenIfTheySoundAlike) {
  doc().SetKey(1, kOneSharp);
  doc().SetKey(2, kOneSharp);
  const Words eSharp = Spell("E#4", kOneSharp);
  const Words f = Spell("F4", kOneSharp);
  LooseEntry a(Single(eSharp), 1, 1);
  LooseEntry b(Single(f), 2, 3);
  ASSERT_EQ(PitchSpelling::MidiKey(eSharp, kOneSharp), PitchSpelling::MidiKey(f, kOneSharp));
  EXPECT_FALSE(NotesHaveSamePitch(NoteOf(a), NoteOf(b), keys));
  EXPECT_TRUE(MidiKeyValues().empty());
}

struct KeyCase {
  const char* name;
  const char* other;  // spelled under one sharp
  bool ignoresKey;
  bool same;
  std::vector<uint16_t> keyValues;
};

// Note a (F4) stands in measure 1 under C major, note b in measure 2 under
// one sharp, on staves 1 and 2 that both ignore the key or both do not. An
// F#4 under one sharp is written as a's F4 is: converted under key value 0
// it sounds as F4, while a written F natural then sounds as E4.
TEST_F(PitchIdentity, UnderDifferentKeysTheMidiKeyNumbersDecide) {
  const KeyCase cases[] = {
      {"written apart, sounding alike", "F4", false, true, {0, kOneSharp}},
      {"written apart, sounding apart", "F#4", false, false, {0, kOneSharp}},
      {"staves ignoring the key convert under 0", "F#4", true, true, {0, 0}},
      {"staves ignoring the key, written apart", "F4", true, false, {0, 0}},
  };
  doc().SetKey(2, kOneSharp);
  for (const KeyCase& c : cases) {
    host().Log().Clear();
    doc().SetStaffSettings(1, {c.ignoresKey, false});
    doc().SetStaffSettings(2, {c.ignoresKey, false});
    LooseEntry a(Single(Spell("F4", kCMajor)), 1, 1);
    LooseEntry b(Single(Spell(c.other, kOneSharp)), 2, 2);
    PitchKeyCache caseKeys;
    EXPECT_EQ(NotesHaveSamePitch(NoteOf(a), NoteOf(b), caseKeys), c.same) << c.name;
    EXPECT_EQ(MidiKeyValues(), c.keyValues) << c.name;
    EXPECT_EQ(NotesHaveSamePitch(NoteOf(b), NoteOf(a), caseKeys), c.same) << c.name << ", reversed";
  }
}

TEST_F(PitchIdentity, ACellsIndependentKeyCountsWhereItsStaffAllowsOne) {
  doc().SetStaffSettings(2, {false, true});
  doc().SetCellKey(2, 1, kOneFlatMinor);
  LooseEntry a(Single(Spell("Bb3", kCMajor)), 1, 1);
  LooseEntry b(Single(Spell("Bb3", kOneFlatMinor)), 1, 2);
  EXPECT_TRUE(NotesHaveSamePitch(NoteOf(a), NoteOf(b), keys));
  EXPECT_EQ(MidiKeyValues(), (std::vector<uint16_t>{0, kOneFlatMinor}));
}

TEST_F(PitchIdentity, WithoutMidiConversionNotesUnderDifferentKeysAllMatch) {
  host().Faults().Lack("FX_NoteToMidi");
  doc().SetKey(2, kOneSharp);
  LooseEntry a(Single(Spell("C4", kCMajor)), 1, 1);
  LooseEntry b(Single(Spell("D3", kOneSharp)), 2, 1);
  EXPECT_TRUE(NotesHaveSamePitch(NoteOf(a), NoteOf(b), keys));
}

TEST_F(PitchIdentity, NoSecondNoteIsNeverTheSame) {
  LooseEntry a(Single(Spell("C4", kCMajor)));
  EXPECT_FALSE(NotesHaveSamePitch(NoteOf(a), nullptr, keys));
}

// The loose note is changed to F#4 as written under C major: converted under
// key value 0 it would sound as the entry's F#4 does under one sharp.
TEST_F(PitchIdentity, ANoteOfNoEntryIsComparedByItsWrittenPitchAlone) {
  doc().SetKey(2, kOneSharp);
  const Words fSharp = Spell("F#4", kOneSharp);
  LooseEntry entry(Single(fSharp), 2, 1);
  Record record = Single(fSharp);
  const FCNote loose(0, host::EntryNote(record.data(), 0), nullptr);
  EXPECT_TRUE(NotesHaveSamePitch(&loose, NoteOf(entry), keys));
  EXPECT_TRUE(NotesHaveSamePitch(NoteOf(entry), &loose, keys));
  const Words writtenSharp = Spell("F#4", kCMajor);
  host::SetNotePitch(host::EntryNote(record.data(), 0), writtenSharp.pitchWord1,
                     writtenSharp.pitchWord2);
  EXPECT_FALSE(NotesHaveSamePitch(&loose, NoteOf(entry), keys));
  EXPECT_TRUE(MidiKeyValues().empty());
}

TEST_F(PitchIdentity, MidiKeyOfANoteUsesTheKeyAtItsCell) {
  doc().SetKey(3, kOneSharp);
  LooseEntry entry(Single(Spell("F#4", kOneSharp)), 3, 1);
  EXPECT_EQ(MidiKeyOfNote(*NoteOf(entry), keys), 66) << "F#4, not the F4 of key value 0";
  EXPECT_EQ(MidiKeyValues(), (std::vector<uint16_t>{kOneSharp}));
}

}  // namespace
