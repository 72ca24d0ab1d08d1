// The three pitch operations on one pair of entries, as a table of cases:
// which destination notes remain, in which order, when a rest destination
// takes over the source's notes or a rest source empties the destination,
// the twelve-note limit, and exactly when the mark for old hosts is set.
#include <gtest/gtest.h>

#include <cctype>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "engine/PatternOperation.h"
#include "engine/PitchKeyCache.h"
#include "engine/PitchOperations.h"
#include "engine/SourceChord.h"
#include "engine/testing/EngineHostFixture.h"
#include "engine/testing/HostRecords.h"
#include "engine/testing/LooseEntry.h"
#include "entries/FCNote.h"
#include "host/HostAbi.h"
#include "host/HostVersion.h"

namespace {

// Pitches are compared by their two written words, so a case expects the exact words and not
// merely the same sound.
struct Pitch {
  int16_t word1;
  int16_t word2;
  bool operator==(const Pitch&) const = default;
};

// A note entry with these pitches, or a rest.
struct Notes {
  // A rest is expected to hold no pitches at all. Since equality covers both fields, a destination
  // flagged as a rest that still counts notes is not equal to kRest.
  bool rest;
  std::vector<Pitch> pitches;
  bool operator==(const Notes&) const = default;
};

// Shows the notes in a failed comparison as word pairs, so C and E print as "{ 0/0 2/0 }".
std::ostream& operator<<(std::ostream& out, const Notes& notes) {
  if (notes.rest) return out << "rest";
  out << "{";
  for (const Pitch& p : notes.pitches) out << " " << p.word1 << "/" << p.word2;
  return out << " }";
}

const Pitch C{0, 0}, E{2, 0}, G{4, 0}, Fs{3, 1};
const Notes kRest{true, {}};

Notes Chord(std::initializer_list<Pitch> pitches) { return {false, pitches}; }

// Twelve pitches, none of them C, E or G.
Notes Twelve() {
  // The first words run from 10 to 21, clear of the 0, 2 and 4 of the named pitches, so a source C
  // always counts as missing from this chord.
  Notes notes{false, {}};
  for (int16_t i = 0; i < 12; ++i) notes.pitches.push_back({static_cast<int16_t>(10 + i), 0});
  return notes;
}

host_records::Record RecordOf(const Notes& notes) {
  // An entry without pitches is built as a rest, so the list stays empty for one. The other
  // arguments are the same for every record, which leaves the cases differing in their notes
  // alone.
  std::vector<host_records::Words> pitches;
  if (!notes.rest) {
    for (const Pitch& p : notes.pitches) pitches.push_back({p.word1, p.word2});
  }
  return host_records::RecordOf(host_records::NoteEntry(256, 0, pitches));
}

// The notes are read whatever the entry's flag says, so notes left behind in a rest show up in the
// comparison. The order is that of the entry, which the expected values rely on.
Notes NotesOf(LooseEntry& entry) {
  Notes notes{!entry.Entry().IsNoteEntry(), {}};
  for (int32_t i = 0; i < entry.Entry().Count(); ++i) {
    const host::NoteRecord* note = entry.Entry().NoteAt(i)->Record();
    notes.pitches.push_back({host::NotePitchWord1(note), host::NotePitchWord2(note)});
  }
  return notes;
}

// The mark is one bit of the entry's second flag word, so it is tested by itself and other bits
// there do not matter.
bool Marked(LooseEntry& entry) {
  return (host::EntryFlags2(entry.Record()) & hostabi::kEntryLegacyEdited) != 0;
}

// Applies the operation with a cache of its own, as a command of one pair.
void Apply(PatternOperation op, const FCNoteEntry& source, FCNoteEntry& destination) {
  PitchKeyCache keys;
  SourceChord chord(source);
  // An operation without a case here falls through the switch and leaves the destination
  // untouched, so a new one needs its own case before it can be tested.
  switch (op) {
    case PatternOperation::Differences:
      return ApplyDifferences(chord, destination, keys);
    case PatternOperation::Merge:
      return ApplyMerge(chord, destination, keys);
    case PatternOperation::Unisons:
      return ApplyUnisons(chord, destination, keys);
  }
}

// The mark depends on the host version, with 0x12000000 as the first version that gets none. This
// value is that limit itself, and one case uses 0x11FFFFFF to test the version directly below it.
constexpr uint32_t kNew = 0x12000000;
constexpr uint32_t kOld = 0x11000000;
constexpr auto kDiff = PatternOperation::Differences;
constexpr auto kMerge = PatternOperation::Merge;
constexpr auto kUnis = PatternOperation::Unisons;

// The expected notes are the whole destination after the operation, in order. The name also
// becomes the test's name once everything but letters and digits is dropped, so names must still
// differ after that.
struct OperationCase {
  std::string name;
  PatternOperation op;
  Notes source;
  Notes destination;
  Notes expected;
  uint32_t hostVersion;
  bool marked;
};

// Source notes are taken in order. For differences, a pitch found in the destination is removed
// once and a missing one is appended: G, E against C, E, Fs first gives C, E, Fs, G and then C,
// Fs, G. With C, E against C the entry is emptied by C and made a note again by E. Merge only
// appends; unisons only removes. An old host's mark goes with edits of single notes, even an
// append that a full entry drops, while taking over the source's notes or emptying the entry for a
// rest source leaves none.
const OperationCase kCases[] = {
    {"differences removes C then makes E the only note", kDiff, Chord({C, E}), Chord({C}),
     Chord({E}), kNew, false},
    {"differences appends E then removes C", kDiff, Chord({E, C}), Chord({C}), Chord({E}), kNew,
     false},
    {"differences of one pitch leaves a rest", kDiff, Chord({C}), Chord({C}), kRest, kNew, false},
    {"differences into a rest takes the source notes", kDiff, Chord({C, E}), kRest, Chord({C, E}),
     kNew, false},
    {"differences from a rest changes nothing", kDiff, kRest, Chord({C}), Chord({C}), kNew, false},
    {"differences of two rests", kDiff, kRest, kRest, kRest, kNew, false},
    {"differences removes one of a doubled pitch", kDiff, Chord({C}), Chord({C, C}), Chord({C}),
     kNew, false},
    {"differences keeps own notes first, then the new ones", kDiff, Chord({G, E}),
     Chord({C, E, Fs}), Chord({C, Fs, G}), kNew, false},
    {"differences on a full entry drops the new pitch", kDiff, Chord({C}), Twelve(), Twelve(), kNew,
     false},
    {"merge into a rest takes the source notes", kMerge, Chord({C, E}), kRest, Chord({C, E}), kNew,
     false},
    {"merge from a rest changes nothing", kMerge, kRest, Chord({C}), Chord({C}), kNew, false},
    {"merge appends the missing pitches in source order", kMerge, Chord({C, G}), Chord({E, G}),
     Chord({E, G, C}), kNew, false},
    {"merge keeps a doubled pitch", kMerge, Chord({C}), Chord({C, C}), Chord({C, C}), kNew, false},
    {"merge on a full entry drops the new pitch", kMerge, Chord({C}), Twelve(), Twelve(), kNew,
     false},
    {"unisons keeps the shared pitches in their order", kUnis, Chord({C, G}), Chord({C, E, G}),
     Chord({C, G}), kNew, false},
    {"unisons without a shared pitch leaves a rest", kUnis, Chord({C}), Chord({E}), kRest, kNew,
     false},
    {"unisons from a rest makes a rest", kUnis, kRest, Chord({C, E}), kRest, kNew, false},
    {"unisons into a rest changes nothing", kUnis, Chord({C}), kRest, kRest, kNew, false},
    {"unisons keeps both of a doubled pitch", kUnis, Chord({C}), Chord({C, C, E}), Chord({C, C}),
     kNew, false},
    // Hosts below 0x12000000: the mark on entries edited note by note.
    {"old merge of a pitch present leaves no mark", kMerge, Chord({C}), Chord({C, E}),
     Chord({C, E}), kOld, false},
    {"old merge appending G marks", kMerge, Chord({C, G}), Chord({C, E}), Chord({C, E, G}), kOld,
     true},
    {"old merge on a full entry still marks", kMerge, Chord({C}), Twelve(), Twelve(), kOld, true},
    {"old unisons keeping everything leaves no mark", kUnis, Chord({C, G}), Chord({C, G}),
     Chord({C, G}), kOld, false},
    {"old unisons removing E marks", kUnis, Chord({C, G}), Chord({C, E}), Chord({C}), kOld, true},
    {"old differences removing the last note marks the rest", kDiff, Chord({C}), Chord({C}), kRest,
     kOld, true},
    {"old differences into a rest leaves no mark", kDiff, Chord({C, E}), kRest, Chord({C, E}), kOld,
     false},
    {"old differences from a rest leaves no mark", kDiff, kRest, Chord({C}), Chord({C}), kOld,
     false},
    {"old merge into a rest leaves no mark", kMerge, Chord({C}), kRest, Chord({C}), kOld, false},
    {"old unisons from a rest leaves no mark", kUnis, kRest, Chord({C}), kRest, kOld, false},
    {"old unisons into a rest leaves no mark", kUnis, Chord({C}), kRest, kRest, kOld, false},
    {"just below 0x12000000 marks", kDiff, Chord({C}), Chord({C}), kRest, 0x11FFFFFF, true},
    {"new merge appending G leaves no mark", kMerge, Chord({C, G}), Chord({C, E}), Chord({C, E, G}),
     kNew, false},
};

// Makes the test framework show a case by its name instead of its raw bytes.
void PrintTo(const OperationCase& c, std::ostream* out) { *out << c.name; }

// Both entries stand under C major, the source on staff 1 in measure 1, the
// destination on staff 2 in measure 2.
class PitchOperation : public EngineHostFixture<testing::TestWithParam<OperationCase>> {
 protected:
  // The base class sets up the host first, since the score is laid in its document. Two staves and
  // two measures are needed for the destination's cell.
  void SetUp() override {
    EngineHostFixture::SetUp();
    LayScore(2, 2);
  }
};

TEST_P(PitchOperation, RewritesTheDestinationFromThePair) {
  const OperationCase& c = GetParam();
  // The version must be set before the operation runs, because it decides whether the mark is
  // made.
  host::SetHostVersion(c.hostVersion);
  LooseEntry source(RecordOf(c.source));
  LooseEntry destination(RecordOf(c.destination), 2, 2);
  // This is a copy of the record's bytes, so a write to the source shows up at the end even where
  // its pitches stay the same.
  const host_records::Record sourceBefore = source.Bytes();

  Apply(c.op, source.Entry(), destination.Entry());

  EXPECT_EQ(NotesOf(destination), c.expected);
  // The count stored in the record and the count the entry object reports must agree after notes
  // were added or removed.
  EXPECT_EQ(host::EntryNoteCount(destination.Record()), destination.Entry().Count());
  EXPECT_EQ(Marked(destination), c.marked);
  EXPECT_EQ(source.Bytes(), sourceBefore) << "the source is only read";
}

// Parameterized test names may not contain spaces or punctuation, so only letters and digits are
// kept: "old merge appending G marks" becomes "oldmergeappendingGmarks".
INSTANTIATE_TEST_SUITE_P(Cases, PitchOperation, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<OperationCase>& info) {
                           std::string name;
                           for (const char ch : info.param.name) {
                             // The cast matters because isalnum is undefined for a negative value,
                             // which a plain char can hold.
                             if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
                           }
                           return name;
                         });

class TakeOver : public EngineHostFixture<> {
 protected:
  void SetUp() override {
    EngineHostFixture::SetUp();
    LayScore(2, 2);
  }
};

TEST_F(TakeOver, ARestDestinationGetsTheSourceNoteRecordsWithTheirIds) {
  // Unisons is left out because it keeps a rest destination a rest. Both entries are built anew
  // for each operation, since the first one turns the destination into a note entry.
  for (const PatternOperation op : {kDiff, kMerge}) {
    LooseEntry source(RecordOf(Chord({C, E})));
    // The second note gets 9 in place of its own id so that copying can be told from numbering:
    // notes added one by one and numbered in order would not give 1 and 9.
    host::SetNoteId(host::EntryNote(source.Record(), 1), 9);
    LooseEntry destination(RecordOf(kRest));
    Apply(op, source.Entry(), destination.Entry());
    EXPECT_EQ(host::NoteId(host::EntryNote(destination.Record(), 0)), 1);
    EXPECT_EQ(host::NoteId(host::EntryNote(destination.Record(), 1)), 9);
    EXPECT_TRUE(destination.Entry().IsNoteEntry());
  }
}

}  // namespace
