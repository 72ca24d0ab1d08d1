// The comparisons of one source chord with one destination chord give the
// answers of the note-by-note rule, convert each source note at most once
// however many destinations it meets, and see every change made to the
// destination between two searches.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ChordComparison.h"
#include "engine/LooseEntry.h"
#include "engine/PitchIdentity.h"
#include "engine/PitchKeyCache.h"
#include "engine/SourceChord.h"
#include "entries/EntryHostFixture.h"
#include "entries/FCNote.h"

namespace {

using Host = FakeEntryHost;

constexpr uint16_t kOneSharp = 0x0001;
constexpr uint16_t kIgnoresKey = 0x0001;

// Source chord on staff 1 in measure 1 (C major); destination chord on
// staff 2 in the measure given, under one sharp in measure 2.
struct ChordCase {
  const char* name;
  int16_t destinationMeasure;
  uint16_t destinationStaffFlags;
};

class ChordComparisonTest : public EntryHostFixture {
 protected:
  void SetUp() override {
    EntryHostFixture::SetUp();
    fake.SetMeasureKey(2, kOneSharp);
  }
  static Host::Bytes Chord(std::initializer_list<Host::Note> notes) {
    return Host::Entry(256, 0, notes);
  }
};

TEST_F(ChordComparisonTest, AnswersAsTheNoteByNoteRuleDoes) {
  const ChordCase cases[] = {
      {"one cell's key", 1, 0},
      {"different keys, by MIDI key", 2, 0},
      {"a staff that ignores the key", 2, kIgnoresKey},
  };
  for (const ChordCase& c : cases) {
    fake.SetStaffFlags(2, c.destinationStaffFlags);
    LooseEntry source(Chord({{60, 0, 1}, {59, 0, 2}, {64, 2, 3}}), 1, 1);
    LooseEntry destination(Chord({{59, 0, 1}, {60, 0, 2}, {63, 0, 3}, {66, 0, 4}}),
                           c.destinationMeasure, 2);
    PitchKeyCache keys;
    SourceChord chord(source.Entry());
    ChordComparison pitches(chord, destination.Entry(), keys);
    for (int32_t i = 0; i < source.Entry().Count(); ++i) {
      const FCNote* note = source.Entry().NoteAt(i);
      const FCNote* expected = nullptr;
      for (int32_t j = 0; j < destination.Entry().Count() && expected == nullptr; ++j) {
        const FCNote* candidate = destination.Entry().NoteAt(j);
        if (NotesHaveSamePitch(candidate, note, keys)) expected = candidate;
      }
      EXPECT_EQ(pitches.FirstSamePitch(i), expected) << c.name << ", source note " << i;
    }
    for (int32_t j = 0; j < destination.Entry().Count(); ++j) {
      const FCNote* note = destination.Entry().NoteAt(j);
      bool expected = false;
      for (int32_t i = 0; i < source.Entry().Count(); ++i) {
        expected = expected || NotesHaveSamePitch(source.Entry().NoteAt(i), note, keys);
      }
      EXPECT_EQ(pitches.SourceHasPitchOf(*note), expected) << c.name << ", destination note " << j;
    }
  }
}

TEST_F(ChordComparisonTest, EachSourceNoteIsConvertedOnceForAllItsDestinations) {
  LooseEntry source(Chord({{60, 0, 1}, {62, 0, 2}, {64, 0, 3}}), 1, 1);
  LooseEntry first(Chord({{10, 0, 1}, {11, 0, 2}, {12, 0, 3}}), 2, 2);
  LooseEntry second(Chord({{13, 0, 1}, {14, 0, 2}}), 2, 3);
  PitchKeyCache keys;
  SourceChord chord(source.Entry());
  for (LooseEntry* destination : {&first, &second}) {
    ChordComparison pitches(chord, destination->Entry(), keys);
    for (int32_t j = 0; j < destination->Entry().Count(); ++j) {
      EXPECT_FALSE(pitches.SourceHasPitchOf(*destination->Entry().NoteAt(j)));
    }
  }
  // Three source notes, then each destination note once for its search.
  EXPECT_EQ(fake.MidiKeyValues().size(), 3u + 3u + 2u);
}

TEST_F(ChordComparisonTest, AChangedDestinationIsComparedAsItNowIs) {
  LooseEntry source(Chord({{60, 0, 1}}), 1, 1);
  LooseEntry destination(Chord({{10, 0, 1}, {11, 0, 2}}), 2, 2);
  PitchKeyCache keys;
  SourceChord chord(source.Entry());
  ChordComparison pitches(chord, destination.Entry(), keys);
  ASSERT_EQ(pitches.FirstSamePitch(0), nullptr);
  FCNote* second = destination.Entry().NoteAt(1);
  host::SetNotePitch(second->Record(), 59, 0);
  EXPECT_EQ(pitches.FirstSamePitch(0), second);
  destination.Entry().RemoveNote(destination.Entry().NoteAt(0));
  EXPECT_EQ(pitches.FirstSamePitch(0), destination.Entry().NoteAt(0));
}

TEST_F(ChordComparisonTest, UnderMatchingKeysTheHostConvertsNothing) {
  LooseEntry source(Chord({{60, 0, 1}, {64, 0, 2}}), 1, 1);
  LooseEntry destination(Chord({{60, 0, 1}, {61, 0, 2}}), 1, 2);
  PitchKeyCache keys;
  SourceChord chord(source.Entry());
  ChordComparison pitches(chord, destination.Entry(), keys);
  EXPECT_EQ(pitches.FirstSamePitch(0), destination.Entry().NoteAt(0));
  EXPECT_EQ(pitches.FirstSamePitch(1), nullptr);
  EXPECT_TRUE(fake.MidiKeyValues().empty());
}

}  // namespace
