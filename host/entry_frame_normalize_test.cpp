// Normalisation must turn whatever the module left in a frame into records the
// host accepts, without touching bytes it does not own.
#include <gtest/gtest.h>

#include <vector>

#include "host/EntryFrameOps.h"

namespace {

struct Note {
  int16_t id;
  uint32_t flags;
};

// One frame with a single entry, built byte by byte.
class OneEntryFrame {
 public:
  // The header holds the raw address of entry's buffer. Anything that reallocates entry, or a copy
  // of the whole object, needs kEntries stored again; otherwise the frame points at the old bytes.
  OneEntryFrame()
      : header(hostabi::entry_frame::kHeaderSize, 0), entry(hostabi::entry_record::kSize, 0) {
    rec::PutPointer(header.data(), hostabi::entry_frame::kEntries, entry.data());
    rec::PutI16(header.data(), hostabi::entry_frame::kEntryCount, 1);
  }
  // Writes the count first, then only the slots it was given. Slots beyond notes.size() keep their
  // earlier content, which the slot-clearing test relies on.
  void SetNotes(const std::vector<Note>& notes) {
    host::SetEntryNoteCount(entry.data(), static_cast<int>(notes.size()));
    for (size_t i = 0; i < notes.size(); ++i) {
      host::SetNoteId(host::EntryNote(entry.data(), static_cast<int>(i)), notes[i].id);
      host::SetNoteFlags(host::EntryNote(entry.data(), static_cast<int>(i)), notes[i].flags);
    }
  }
  void Normalize() { host::NormalizeEntryFrame(header.data()); }
  int16_t IdAt(int i) const { return host::NoteId(host::EntryNote(entry.data(), i)); }
  uint32_t FlagsAt(int i) const { return host::NoteFlags(host::EntryNote(entry.data(), i)); }
  // Reads the stored field itself, so the tests see the count that the run wrote into the record.
  int16_t RawNoteCount() const { return rec::I16(entry.data(), hostabi::entry_record::kNoteCount); }

  std::vector<uint8_t> header;
  std::vector<uint8_t> entry;
};

struct IdCase {
  std::vector<int16_t> before;
  std::vector<int16_t> after;
};

class NoteIdRenumbering : public ::testing::TestWithParam<IdCase> {};

// The flags must match exactly, so the copy of the id inside them has to follow every renumbering
// as well as the id field.
TEST_P(NoteIdRenumbering, GivesDistinctNonzeroIdsWithTheirCopy) {
  OneEntryFrame frame;
  std::vector<Note> notes;
  for (int16_t id : GetParam().before) notes.push_back({id, hostabi::kNoteInUse});
  frame.SetNotes(notes);
  frame.Normalize();
  for (size_t i = 0; i < GetParam().after.size(); ++i) {
    const int16_t id = GetParam().after[i];
    EXPECT_EQ(frame.IdAt(static_cast<int>(i)), id) << "note " << i;
    EXPECT_EQ(frame.FlagsAt(static_cast<int>(i)),
              hostabi::kNoteInUse | hostabi::EncodeNoteIdCopy(id));
  }
}

// The last holder of a repeated id keeps it and the earlier ones get fresh numbers above the
// largest: 5, 5, 5 becomes 6, 7, 5. A zero is numbered the same way, so 3, 0 gives 3, 4. A
// negative id stays and does not lower the starting point: -4, 0 gives -4, 1. Distinct ids are
// left alone even when out of order.
INSTANTIATE_TEST_SUITE_P(Cases, NoteIdRenumbering,
                         ::testing::Values(IdCase{{5, 5, 5}, {6, 7, 5}}, IdCase{{3, 0}, {3, 4}},
                                           IdCase{{0}, {1}}, IdCase{{33}, {33}},
                                           IdCase{{2, 1}, {2, 1}}, IdCase{{-4, 0}, {-4, 1}}));

TEST(NormalizeEntryFrame, EntryWithoutNotesGetsThePlaceholderNote) {
  OneEntryFrame frame;
  rec::PutU32(frame.entry.data(), hostabi::entry_record::kEntryFlags, 0x00000100);
  // The note count is still 0, so these bytes belong to no note. The exact comparison of the flags
  // below checks that nothing stale shows through the placeholder.
  rec::PutU32(frame.entry.data(), hostabi::entry_record::kNotes + 6, 0x12345678);  // stale slot
  frame.Normalize();
  EXPECT_EQ(frame.RawNoteCount(), 1);
  EXPECT_EQ(frame.FlagsAt(0), hostabi::kNoteInUse);
  EXPECT_EQ(frame.IdAt(0), 0);
  EXPECT_EQ(host::EntryFlags(frame.entry.data()), 0x00000100 | hostabi::kEntryPlaceholder);
}

// After the first run the placeholder counts as a real note with id 0, so the second run numbers
// it 1, just as the case {0} becomes {1}.
TEST(NormalizeEntryFrame, SecondRunOnlyNumbersThePlaceholder) {
  OneEntryFrame frame;
  frame.Normalize();
  const std::vector<uint8_t> once = frame.entry;
  frame.Normalize();
  EXPECT_EQ(frame.IdAt(0), 1);
  EXPECT_EQ(frame.FlagsAt(0), hostabi::kNoteInUse | hostabi::EncodeNoteIdCopy(1));
  // Puts the id and flags back to their first-run values in a copy; equality then proves that the
  // second run changed no other byte of the entry.
  std::vector<uint8_t> twice = frame.entry;
  rec::PutI16(twice.data(), hostabi::entry_record::kNotes + hostabi::note_record::kNoteId, 0);
  rec::PutU32(twice.data(), hostabi::entry_record::kNotes + hostabi::note_record::kNoteFlags,
              hostabi::kNoteInUse);
  EXPECT_EQ(twice, once);
}

TEST(NormalizeEntryFrame, ClearsSlotsBeyondTheNoteCountButNotAFullEntry) {
  OneEntryFrame frame;
  std::vector<Note> twelve;
  for (int16_t i = 1; i <= 12; ++i) twelve.push_back({i, hostabi::kNoteInUse});
  frame.SetNotes(twelve);
  frame.Normalize();
  for (int i = 0; i < 12; ++i) EXPECT_EQ(frame.IdAt(i), i + 1);

  // Slots 1 to 11 still hold the notes of the full entry, so there is something to clear.
  frame.SetNotes({{1, hostabi::kNoteInUse}});
  frame.Normalize();
  for (int i = 1; i < 12; ++i) {
    for (size_t b = 0; b < hostabi::note_record::kSize; ++b) {
      EXPECT_EQ(host::EntryNote(frame.entry.data(), i)[b], 0) << "slot " << i;
    }
  }
}

TEST(NormalizeEntryFrame, ClampsAnOutOfRangeNoteCountAndStaysInsideTheRecord) {
  OneEntryFrame frame;
  std::vector<uint8_t> guarded(hostabi::entry_record::kSize + 16, 0xAB);
  // The larger buffer moves the entry, hence the new pointer below. Its last 16 bytes lie outside
  // the record and serve as a guard.
  frame.entry.assign(guarded.begin(), guarded.end());
  rec::PutPointer(frame.header.data(), hostabi::entry_frame::kEntries, frame.entry.data());
  host::SetEntryNoteCount(frame.entry.data(), 40);
  frame.Normalize();
  EXPECT_EQ(frame.RawNoteCount(), 12);
  for (size_t b = hostabi::entry_record::kSize; b < frame.entry.size(); ++b) {
    EXPECT_EQ(frame.entry[b], 0xAB) << "byte " << b << " beyond the record was written";
  }

  // A negative count is treated as no notes, so the entry ends up with the placeholder and a count
  // of 1.
  host::SetEntryNoteCount(frame.entry.data(), -3);
  frame.Normalize();
  EXPECT_EQ(frame.RawNoteCount(), 1);
  EXPECT_TRUE(host::EntryFlags(frame.entry.data()) & hostabi::kEntryPlaceholder);
}

TEST(NormalizeEntryFrame, NegativeEntryCountOrNoEntriesMeansNothingToDo) {
  OneEntryFrame frame;
  rec::PutI16(frame.header.data(), hostabi::entry_frame::kEntryCount, -1);
  frame.Normalize();
  // A processed entry without notes would now have a count of 1, so 0 shows that the entry was
  // never visited.
  EXPECT_EQ(frame.RawNoteCount(), 0);
  // The entry count is valid again, which leaves the null entry pointer as the only reason to
  // stop.
  rec::PutI16(frame.header.data(), hostabi::entry_frame::kEntryCount, 1);
  rec::PutPointer(frame.header.data(), hostabi::entry_frame::kEntries, nullptr);
  frame.Normalize();
  EXPECT_EQ(frame.RawNoteCount(), 0);
}

TEST(NormalizeEntryFrame, LeavesBytesItDoesNotNameUntouched) {
  OneEntryFrame frame;
  frame.SetNotes({{0, hostabi::kNoteInUse | 0x00000003}});
  // Both bits start clear and must still be clear afterwards: an entry that has a note is not
  // marked as a placeholder.
  const uint32_t hostBits = 0x0A0B0C0D & ~(hostabi::kEntryIsNote | hostabi::kEntryPlaceholder);
  rec::PutU32(frame.entry.data(), hostabi::entry_record::kEntryFlags, hostBits);
  rec::PutU16(frame.entry.data(), hostabi::entry_record::kUnused6, 0xBEEF);
  rec::PutU32(frame.entry.data(), hostabi::entry_record::kUnused140, 0xCAFEF00D);
  frame.Normalize();
  EXPECT_EQ(host::EntryFlags(frame.entry.data()), hostBits);
  EXPECT_EQ(rec::U16(frame.entry.data(), hostabi::entry_record::kUnused6), 0xBEEF);
  EXPECT_EQ(rec::U32(frame.entry.data(), hostabi::entry_record::kUnused140), 0xCAFEF00Du);
  EXPECT_EQ(frame.FlagsAt(0), hostabi::kNoteInUse | 0x00000003 | hostabi::EncodeNoteIdCopy(1));
}

}  // namespace
