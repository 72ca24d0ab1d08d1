// Editing the notes of one entry in place: appending with fresh ids, removing
// (the last note leaves a rest), copying another entry's notes, and turning
// rests into note entries. The note list must always mirror the record's note
// slots, and no edit may write beyond the record's twelve slots.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "entries/FCNote.h"
#include "entries/FCNoteEntry.h"
#include "entries/testing/EntryRecords.h"
#include "host/EntryFrameAccess.h"
#include "host/HostAbi.h"
#include "host/RecordBytes.h"
#include "simhost/FrameImage.h"

namespace {

using entry_records::NoteWords;
using entry_records::RecordOf;
using Bytes = std::vector<uint8_t>;
namespace entry_record = hostabi::entry_record;

constexpr size_t kGuard = 16;
constexpr uint8_t kGuardByte = 0xA5;

// The resize keeps the record's bytes and fills only the added ones with the guard value, so a
// record of kSize bytes is followed by exactly kGuard guard bytes.
Bytes WithGuard(Bytes record) {
  record.resize(entry_record::kSize + kGuard, kGuardByte);
  return record;
}

// One entry record as the host lays it out, followed by guard bytes, with
// the entry object over it.
class EntryOver {
 public:
  // Members are initialised in the order they are declared: bytes first, since hostBits reads the
  // flags through Record() and entry keeps a pointer into the buffer. That order must stay, and
  // bytes must not be resized afterwards, or the entry would point at freed memory.
  explicit EntryOver(Bytes record)
      : bytes(WithGuard(std::move(record))),
        hostBits(host::EntryFlags(Record()) & ~hostabi::kEntryFlagsOfModule) {
    // With no host bits set, the tests that compare the flags with HostBits() would also pass for
    // an edit that simply zeroed all flags.
    EXPECT_NE(hostBits, 0u) << "the host sets flag bits of its own";
    // Fills the note list from the record's used slots, so each test starts with list and record
    // in step.
    entry.RebuildNotes();
  }

  uint8_t* Record() { return bytes.data(); }
  FCNoteEntry& Entry() { return entry; }
  // The bits of the entry flags that belong to the host, which no edit changes.
  uint32_t HostBits() const { return hostBits; }
  bool GuardIntact() const {
    for (size_t i = entry_record::kSize; i < bytes.size(); ++i) {
      if (bytes[i] != kGuardByte) return false;
    }
    return true;
  }
  // A copy without the guard bytes, taken before an edit and compared afterwards to show that a
  // refused edit left the record alone.
  Bytes RecordBytes() const { return {bytes.begin(), bytes.begin() + entry_record::kSize}; }

 private:
  Bytes bytes;
  uint32_t hostBits;
  FCNoteEntry entry{bytes.data(), nullptr, 3, 2, nullptr};
};

// Reads the ids from the record itself and not through the note list, so a wrong list cannot hide
// a wrong record. Words1Of does the same for the first pitch word.
std::vector<int16_t> IdsOf(const uint8_t* record) {
  std::vector<int16_t> ids;
  for (int i = 0; i < host::EntryNoteCount(record); ++i) {
    ids.push_back(host::NoteId(host::EntryNote(record, i)));
  }
  return ids;
}

std::vector<int16_t> Words1Of(const uint8_t* record) {
  std::vector<int16_t> words;
  for (int i = 0; i < host::EntryNoteCount(record); ++i) {
    words.push_back(host::NotePitchWord1(host::EntryNote(record, i)));
  }
  return words;
}

// The note list holds one note per used slot, each pointing at its slot.
void ExpectListMirrorsRecord(EntryOver& over) {
  FCNoteEntry& entry = over.Entry();
  // A differing count ends this helper before the loop could ask for notes or slots that are not
  // there. The calling test still goes on.
  ASSERT_EQ(entry.Count(), host::EntryNoteCount(over.Record()));
  for (int32_t i = 0; i < entry.Count(); ++i) {
    const FCNote* note = entry.NoteAt(i);
    EXPECT_EQ(note->IndexInEntry(), i);
    EXPECT_EQ(note->Record(), host::EntryNote(over.Record(), i));
    EXPECT_EQ(note->OwningEntry(), &entry);
    EXPECT_FALSE(note->RemovalMark());
  }
}

Bytes Chord(std::initializer_list<NoteWords> notes) {
  return RecordOf(entry_records::Chord(256, 0, notes));
}

Bytes Rest() { return RecordOf(entry_records::Rest(256, 0)); }

// Fills all twelve slots, with first pitch words 10 to 21 and ids 1 to 12, so that no slot is left
// for another note.
Bytes TwelveNotes() {
  sim::Entry entry = entry_records::Chord(256, 0, {});
  for (int i = 0; i < 12; ++i) {
    const auto id = static_cast<int16_t>(i + 1);
    entry.notes.push_back(entry_records::NoteOf({static_cast<int16_t>(10 + i), 0, id}));
  }
  return RecordOf(entry);
}

struct IdCase {
  std::vector<int16_t> existing;
  int16_t expected;
};

TEST(AppendNote, TakesTheSmallestIdNoNoteCarries) {
  // Ids are given from 1 upwards. Gaps are filled first (1, 2, 4 gives 3), the order of the notes
  // does not matter, a duplicate counts once (1, 1, 2 gives 3), and ids such as 0, -1 or 300 do
  // not get in the way. Eleven notes with ids 11 down to 1 leave 12 for the last slot.
  const IdCase cases[] = {
      {{1, 2, 4}, 3},    {{2, 3}, 1},      {{0}, 1},
      {{3, 1, 2}, 4},    {{}, 1},          {{1, 1, 2}, 3},
      {{-1, 5, 300}, 1}, {{2, 1, 300}, 3}, {{11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}, 12}};
  for (const IdCase& c : cases) {
    sim::Entry entry = entry_records::Chord(256, 0, {});
    for (const int16_t id : c.existing) entry.notes.push_back(entry_records::NoteOf({0, 0, id}));
    EntryOver over(RecordOf(entry));
    FCNote* added = over.Entry().AppendNote();
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(host::NoteId(added->Record()), c.expected) << "existing ids " << c.existing.size();
  }
}

TEST(AppendNote, GivesABlankNoteInUseInTheNextSlot) {
  EntryOver over(Chord({{5, 1, 1}, {7, -1, 2}}));
  // Slot 2 is the first unused one after two notes. Its old bytes must be wiped on appending, or
  // they would show up as the pitch or flags of the new note.
  rec::PutU32(host::EntryNote(over.Record(), 2), 0, 0xDEADBEEF);  // stale bytes in the slot
  FCNote* added = over.Entry().AppendNote();
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->IndexInEntry(), 2);
  EXPECT_EQ(added->Record(), host::EntryNote(over.Record(), 2));
  EXPECT_EQ(host::NotePitchWord1(added->Record()), 0);
  EXPECT_EQ(host::NotePitchWord2(added->Record()), 0);
  EXPECT_EQ(host::NoteFlags(added->Record()), hostabi::kNoteInUse);
  EXPECT_EQ(host::EntryNoteCount(over.Record()), 3);
  EXPECT_EQ(Words1Of(over.Record()), (std::vector<int16_t>{5, 7, 0}));
  ExpectListMirrorsRecord(over);
}

// The two refusals have different reasons: twelve notes leave no free slot, while a rest has free
// slots but is no note entry. The byte comparison catches a change inside the record and the guard
// a write past its end.
TEST(AppendNote, RefusesAFullEntryAndARestWithoutChangingThem) {
  for (const Bytes& record : {TwelveNotes(), Rest()}) {
    EntryOver over(record);
    const Bytes before = over.RecordBytes();
    EXPECT_EQ(over.Entry().AppendNote(), nullptr);
    EXPECT_EQ(over.RecordBytes(), before);
    EXPECT_TRUE(over.GuardIntact());
  }
}

// The third note moves down into the freed slot and keeps id 9; ids are not renumbered to close
// the gap.
TEST(RemoveNote, TheMiddleOfThreeLeavesTheOthersInOrderWithTheirIds) {
  EntryOver over(Chord({{1, 0, 4}, {2, 0, 7}, {3, 0, 9}}));
  EXPECT_TRUE(over.Entry().RemoveNote(over.Entry().NoteAt(1)));
  EXPECT_EQ(Words1Of(over.Record()), (std::vector<int16_t>{1, 3}));
  EXPECT_EQ(IdsOf(over.Record()), (std::vector<int16_t>{4, 9}));
  EXPECT_TRUE(over.Entry().IsNoteEntry());
  ExpectListMirrorsRecord(over);
}

TEST(RemoveNote, OneAfterAnotherEachTakesOutOnlyItsOwnNote) {
  EntryOver over(Chord({{1, 0, 4}, {2, 0, 7}, {3, 0, 9}, {4, 0, 2}}));
  EXPECT_TRUE(over.Entry().RemoveNote(over.Entry().NoteAt(0)));
  // Indexes shift after each removal, so the note is looked up afresh: with 1 gone the list is 2,
  // 3, 4, and index 1 now means 3. That leaves 2 and 4 with their ids 7 and 2.
  EXPECT_TRUE(over.Entry().RemoveNote(over.Entry().NoteAt(1)));
  EXPECT_EQ(Words1Of(over.Record()), (std::vector<int16_t>{2, 4}));
  EXPECT_EQ(IdsOf(over.Record()), (std::vector<int16_t>{7, 2}));
  ExpectListMirrorsRecord(over);
}

TEST(RemoveNote, TheOnlyNoteLeavesARest) {
  EntryOver over(Chord({{1, 0, 1}}));
  // The note-only bits are set first so that the final check proves they are cleared along with
  // the last note. Only the host's own bits may remain.
  host::SetEntryFlags(over.Record(), host::EntryFlags(over.Record()) | hostabi::kEntryNoteOnlyBits);
  EXPECT_TRUE(over.Entry().RemoveNote(over.Entry().NoteAt(0)));
  EXPECT_EQ(host::EntryNoteCount(over.Record()), 0);
  EXPECT_EQ(over.Entry().Count(), 0);
  EXPECT_FALSE(over.Entry().IsNoteEntry());
  EXPECT_EQ(host::EntryFlags(over.Record()), over.HostBits());
}

TEST(RemoveNote, ANoteOfAnotherEntryChangesNeither) {
  // Both entries begin with an equal note at the same index, so neither content nor index can tell
  // them apart; the refusal has to come from which entry owns the note.
  EntryOver mine(Chord({{1, 0, 1}, {2, 0, 2}}));
  EntryOver other(Chord({{1, 0, 1}}));
  const Bytes mineBefore = mine.RecordBytes();
  const Bytes otherBefore = other.RecordBytes();
  EXPECT_FALSE(mine.Entry().RemoveNote(other.Entry().NoteAt(0)));
  EXPECT_FALSE(other.Entry().NoteAt(0)->RemovalMark());
  EXPECT_EQ(mine.RecordBytes(), mineBefore);
  EXPECT_EQ(other.RecordBytes(), otherBefore);
  EXPECT_EQ(mine.Entry().Count(), 2);
}

TEST(RemoveNote, OnAnEmptyEntryIsRefused) {
  EntryOver over(Rest());
  // The stray note names this entry as its owner and points at its first slot, so it looks as if
  // it belonged. It is refused although the entry's count is 0, which must not drop below that.
  FCNote stray(0, host::EntryNote(over.Record(), 0), &over.Entry());
  EXPECT_FALSE(over.Entry().RemoveNote(&stray));
}

TEST(ReplaceNotesFrom, CopiesNoteRecordsVerbatimAndKeepsTheEntryFlags) {
  EntryOver source(Chord({{1, 2, 6}, {3, 4, 0}}));
  // An id of 0 and an arbitrary flag value show that the notes are copied byte for byte, with no
  // new ids given and no flags tidied.
  host::SetNoteFlags(host::EntryNote(source.Record(), 1), 0x12345678);
  // One destination shrinks from three notes to two and the other grows from none. The entry flags
  // do not follow the notes: even the rest keeps the flags it had.
  for (const Bytes& start : {Chord({{9, 9, 1}, {8, 8, 2}, {7, 7, 3}}), Rest()}) {
    EntryOver destination(start);
    const uint32_t flagsBefore = host::EntryFlags(destination.Record());
    const Bytes sourceBefore = source.RecordBytes();
    destination.Entry().ReplaceNotesFrom(source.Entry());
    EXPECT_EQ(host::EntryNoteCount(destination.Record()), 2);
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(0, std::memcmp(host::EntryNote(destination.Record(), i),
                               host::EntryNote(source.Record(), i), hostabi::note_record::kSize));
    }
    EXPECT_EQ(host::EntryFlags(destination.Record()), flagsBefore);
    EXPECT_EQ(source.RecordBytes(), sourceBefore);
    ExpectListMirrorsRecord(destination);
  }
}

TEST(ConvertToNoteEntry, GivesARestOneBlankNote) {
  EntryOver over(Rest());
  host::NoteRecord* first = over.Entry().ConvertToNoteEntry();
  EXPECT_EQ(first, host::EntryNote(over.Record(), 0));
  EXPECT_TRUE(over.Entry().IsNoteEntry());
  EXPECT_EQ(host::EntryNoteCount(over.Record()), 1);
  // The note gets id 0, unlike one from AppendNote, whose ids start at 1.
  EXPECT_EQ(host::NoteId(first), 0);
  EXPECT_EQ(host::NotePitchWord1(first), 0);
  EXPECT_EQ(host::NotePitchWord2(first), 0);
  EXPECT_EQ(host::NoteFlags(first), hostabi::kNoteInUse);
  ExpectListMirrorsRecord(over);
}

TEST(ConvertToNoteEntry, BlanksTheFirstOfThreeNotesAndKeepsTheOthers) {
  EntryOver over(Chord({{1, 1, 1}, {2, 2, 2}, {3, 3, 3}}));
  // On an entry that already has notes this is not harmless: the first note loses its pitch and
  // id, while the count and the other two notes stay.
  over.Entry().ConvertToNoteEntry();
  EXPECT_EQ(Words1Of(over.Record()), (std::vector<int16_t>{0, 2, 3}));
  EXPECT_EQ(IdsOf(over.Record()), (std::vector<int16_t>{0, 2, 3}));
  EXPECT_EQ(host::NotePitchWord2(host::EntryNote(over.Record(), 0)), 0);
  EXPECT_EQ(over.Entry().Count(), 3);
}

TEST(ConvertToRestEntry, ClearsTheNotesAndTheNoteOnlyFlags) {
  EntryOver over(Chord({{1, 1, 1}, {2, 2, 2}}));
  host::SetEntryFlags(over.Record(), host::EntryFlags(over.Record()) | hostabi::kEntryNoteOnlyBits);
  over.Entry().ConvertToRestEntry();
  EXPECT_EQ(host::EntryNoteCount(over.Record()), 0);
  EXPECT_EQ(over.Entry().Count(), 0);
  // The same end state as removing the only note: no notes, and none of the module's own flag
  // bits.
  EXPECT_EQ(host::EntryFlags(over.Record()), over.HostBits());
}

TEST(NoteEntry, PlaceComesFromMeasureStaffAndRecordPosition) {
  // Duration 256 and position 768 differ, as do measure 5 and staff 3 below, so a mix-up of two
  // values would show. The notes are not needed for the place, so RebuildNotes is not called.
  Bytes record = RecordOf(entry_records::Rest(256, 768));
  FCNoteEntry entry(record.data(), nullptr, 5, 3, nullptr);
  const EntryPlace place = entry.Place();
  EXPECT_EQ(place.measure, 5);
  EXPECT_EQ(place.staff, 3);
  EXPECT_EQ(place.measurePosition, 768);
  EXPECT_STREQ(entry.NameOfClass(), "FCNoteEntry");
}

}  // namespace
