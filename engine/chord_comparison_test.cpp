// The comparisons of one source chord with one destination chord give the
// answers of the note-by-note rule, convert each source note at most once
// however many destinations it meets, and see every change made to the
// destination between two searches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ChordComparison.h"
#include "engine/PitchIdentity.h"
#include "engine/PitchKeyCache.h"
#include "engine/SourceChord.h"
#include "engine/testing/EngineHostFixture.h"
#include "engine/testing/HostRecords.h"
#include "engine/testing/LooseEntry.h"
#include "entries/FCNote.h"

namespace {

using host_records::NoteEntry;
using host_records::Record;
using host_records::RecordOf;
using host_records::Spelled;
using host_records::Words;

constexpr uint16_t kCMajor = 0x0000;
constexpr uint16_t kOneSharp = 0x0001;

// Source chord on staff 1 in measure 1 (C major); destination chord on
// staff 2 in the measure given, under one sharp in measure 2.
struct ChordCase {
  const char* name;
  int16_t destinationMeasure;
  bool destinationIgnoresKey;
};

class ChordComparisonTest : public EngineHostFixture<> {
 protected:
  void SetUp() override {
    EngineHostFixture::SetUp();
    LayScore(3, 2);
    doc().SetKey(2, kOneSharp);
  }
  // A chord of these pitches, spelled under keyValue.
  static Record Chord(const std::vector<std::string>& names, uint16_t keyValue) {
    return RecordOf(NoteEntry(256, 0, Spelled(names, keyValue)));
  }
};

// The F#4 of both chords is written with a sharp under C major and without
// one under one sharp: the same pitch by MIDI key, not as written, and not
// where the destination's staff ignores the key (its F#4 then sounds as F4).
TEST_F(ChordComparisonTest, AnswersAsTheNoteByNoteRuleDoes) {
  const ChordCase cases[] = {
      {"one cell's key", 1, false},
      {"different keys, by MIDI key", 2, false},
      {"a staff that ignores the key", 2, true},
  };
  for (const ChordCase& c : cases) {
    doc().SetStaffSettings(2, {c.destinationIgnoresKey, false});
    LooseEntry source(Chord({"C4", "B3", "F#4"}, kCMajor), 1, 1);
    LooseEntry destination(Chord({"B3", "C4", "F#4", "A4"}, kOneSharp), c.destinationMeasure, 2);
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
  LooseEntry source(Chord({"C4", "D4", "E4"}, kCMajor), 1, 1);
  LooseEntry first(Chord({"F#3", "G3", "A3"}, kOneSharp), 2, 2);
  LooseEntry second(Chord({"B2", "C3"}, kOneSharp), 2, 3);
  PitchKeyCache keys;
  SourceChord chord(source.Entry());
  for (LooseEntry* destination : {&first, &second}) {
    ChordComparison pitches(chord, destination->Entry(), keys);
    for (int32_t j = 0; j < destination->Entry().Count(); ++j) {
      EXPECT_FALSE(pitches.SourceHasPitchOf(*destination->Entry().NoteAt(j)));
    }
  }
  // Three source notes, then each destination note once for its search.
  EXPECT_EQ(Calls("FX_NoteToMidi"), 3u + 3u + 2u);
}

TEST_F(ChordComparisonTest, AChangedDestinationIsComparedAsItNowIs) {
  LooseEntry source(Chord({"C4"}, kCMajor), 1, 1);
  LooseEntry destination(Chord({"D3", "E3"}, kOneSharp), 2, 2);
  PitchKeyCache keys;
  SourceChord chord(source.Entry());
  ChordComparison pitches(chord, destination.Entry(), keys);
  ASSERT_EQ(pitches.FirstSamePitch(0), nullptr);
  FCNote* second = destination.Entry().NoteAt(1);
  const Words bSharp = sim::PitchSpelling::FromName("B#3", kOneSharp);
  host::SetNotePitch(second->Record(), bSharp.pitchWord1, bSharp.pitchWord2);
  EXPECT_EQ(pitches.FirstSamePitch(0), second);
  destination.Entry().RemoveNote(destination.Entry().NoteAt(0));
  EXPECT_EQ(pitches.FirstSamePitch(0), destination.Entry().NoteAt(0));
}

TEST_F(ChordComparisonTest, UnderMatchingKeysTheHostConvertsNothing) {
  LooseEntry source(Chord({"C4", "E4"}, kCMajor), 1, 1);
  LooseEntry destination(Chord({"C4", "Fb4"}, kCMajor), 1, 2);
  PitchKeyCache keys;
  SourceChord chord(source.Entry());
  ChordComparison pitches(chord, destination.Entry(), keys);
  EXPECT_EQ(pitches.FirstSamePitch(0), destination.Entry().NoteAt(0));
  EXPECT_EQ(pitches.FirstSamePitch(1), nullptr);
  EXPECT_EQ(Calls("FX_NoteToMidi"), 0u);
}

}  // namespace
