// Guards the host's refusal of frames that a module spoiled: anything not
// normalised, any byte or flag bit the module does not own changed, and the
// storing of valid saves (rests, renumbering, the bytes kept per save).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

#include "simhost/FrameProblems.h"
#include "simhost/NormalForm.h"
#include "simhost/testing/SimHostFixture.h"

namespace sim {
namespace {

namespace ef = hostabi::entry_frame;
namespace er = hostabi::entry_record;
namespace nr = hostabi::note_record;

// Each test starts with a freshly built document and one frame of the cell that the tests call
// kCell. It holds three entries: a chord, a rest and a single note.
class SaveValidationTest : public SimHostFixture {
 protected:
  // The order matters: the base fixture comes first, then the document, and only then can a frame
  // be loaded from it.
  void SetUp() override {
    SimHostFixture::SetUp();
    BuildDocument();
    frame_ = Load(1, 1);
    ASSERT_NE(frame_, nullptr);
  }

  void TearDown() override { FX_FreeTGF(frame_, kFrameworkVersion); }

  // Gives 1 when the host takes the frame and 0 when it refuses it.
  int16_t Save() { return FX_SaveTGF(frame_, kFrameworkVersion); }

  void* frame_ = nullptr;
};

// One way to damage a frame. The violation text is a fragment, looked for inside the messages the
// host records, so the rest of a message may change without breaking the test.
struct Spoiler {
  const char* what;
  std::function<void(void* frame)> spoil;
  const char* violation;
};

// Writes the id and its copy in the note flags together. With the copy left behind, the host would
// also have an out-of-date copy to report, and a test of ids alone would no longer be about ids.
void SetNoteId(void* frame, int entry, int note, int16_t id) {
  uint8_t* n = SimHostFixture::NoteOf(SimHostFixture::EntryOf(frame, entry), note);
  rec::PutI16(n, nr::kNoteId, id);
  rec::PutU32(n, nr::kNoteFlags, hostabi::WithNoteIdCopy(rec::U32(n, nr::kNoteFlags), id));
}

// Flipping a bit changes the byte whatever it held, which a fixed value could not promise for
// bytes that differ from frame to frame.
void FlipByte(void* frame, size_t offset) { static_cast<uint8_t*>(frame)[offset] ^= 0x01; }

void FlipEntryByte(void* frame, int entry, size_t offset) {
  SimHostFixture::EntryOf(frame, entry)[offset] ^= 0x01;
}

// The first is applied to a frame as loaded, the others after normalising.
const Spoiler kNotNormalised[] = {
    {"rest left with no note record", [](void*) {}, "noteCount 0"},
    {"more than twelve notes",
     [](void* f) { rec::PutI16(SimHostFixture::EntryOf(f, 0), er::kNoteCount, 13); },
     "noteCount 13"},
    {"repeated note id", [](void* f) { SetNoteId(f, 0, 1, 1); }, "repeated"},
    {"note id 0", [](void* f) { SetNoteId(f, 2, 0, 0); }, "note id 0"},
    {"note id copy out of date",
     [](void* f) {
       // Sets the id alone, not through SetNoteId, so the copy in the note flags still holds the
       // old id.
       rec::PutI16(SimHostFixture::NoteOf(SimHostFixture::EntryOf(f, 0), 0), nr::kNoteId, 9);
     },
     "note id copy"},
    {"slot past the count not cleared",
     [](void* f) { SimHostFixture::NoteOf(SimHostFixture::EntryOf(f, 2), 1)[3] = 7; },
     "past the note count"},
    {"placeholder with note flags other than the in-use bit alone",
     [](void* f) {
       // Entry 1 is the rest, whose one note is the placeholder after normalising. With a further
       // flag bit set it no longer counts as a placeholder, so its id 0 is reported like that of
       // an ordinary note.
       rec::PutU32(SimHostFixture::NoteOf(SimHostFixture::EntryOf(f, 1), 0), nr::kNoteFlags,
                   hostabi::kNoteInUse | 0x00000001);
     },
     "note id 0"},
    {"notes on an entry without the note bit",
     [](void* f) {
       // Entry 2 is the single note. Its note record and count stay, and only the note bit goes.
       uint8_t* e = SimHostFixture::EntryOf(f, 2);
       rec::PutU32(e, er::kEntryFlags, rec::U32(e, er::kEntryFlags) & ~hostabi::kEntryIsNote);
     },
     "without the note bit"},
    {"note entry holding only the placeholder",
     [](void* f) {
       // The reverse case: the rest gains the note bit while the placeholder is still its only
       // note.
       uint8_t* e = SimHostFixture::EntryOf(f, 1);
       rec::PutU32(e, er::kEntryFlags, rec::U32(e, er::kEntryFlags) | hostabi::kEntryIsNote);
     },
     "only the placeholder"},
};

// Each case changes one bit in an otherwise normalised frame. The frame has entries 0 to 2, so the
// address of entry 3 is the first byte after them, where the guard lies.
const Spoiler kNotTheModules[] = {
    {"header byte 4", [](void* f) { FlipByte(f, ef::kUnused4); }, "header bytes 4-5"},
    {"header byte 13", [](void* f) { FlipByte(f, ef::kUnused12 + 1); }, "header bytes 12-13"},
    {"private tail", [](void* f) { FlipByte(f, ef::kHeaderSize + 17); }, "tail"},
    {"guard after the entries", [](void* f) { SimHostFixture::EntryOf(f, 3)[0] ^= 0x01; }, "guard"},
    {"header slot", [](void* f) { FlipByte(f, ef::kSlot); }, "header slot changed"},
    {"header saveInhibit", [](void* f) { FlipByte(f, ef::kSaveInhibit); }, "saveInhibit"},
    {"entries address", [](void* f) { FlipByte(f, ef::kEntries); }, "entries address"},
    {"entry count", [](void* f) { FlipByte(f, ef::kEntryCount); }, "entryCount"},
    {"entry byte 7", [](void* f) { FlipEntryByte(f, 1, er::kUnused6 + 1); }, "bytes 6-7"},
    {"entry byte 145", [](void* f) { FlipEntryByte(f, 2, er::kUnused140 + 5); }, "bytes 140-145"},
    {"entry number", [](void* f) { FlipEntryByte(f, 0, er::kEntryNumber); }, "entryNumber"},
    {"duration", [](void* f) { FlipEntryByte(f, 1, er::kDuration + 1); }, "duration changed"},
    {"measure position", [](void* f) { FlipEntryByte(f, 2, er::kMeasurePosition); },
     "measurePosition changed"},
    {"host bit of entryFlags", [](void* f) { FlipEntryByte(f, 0, er::kEntryFlags); },
     "host bits of entryFlags changed"},
    {"host bit of entryFlags2", [](void* f) { FlipEntryByte(f, 0, er::kEntryFlags2); },
     "host bits of entryFlags2"},
};

// Loads the cell afresh, lets the spoiler change it and expects the save to
// be refused with a violation naming the fault, the document unchanged.
void ExpectRefused(const Spoiler& spoiler, bool normalizeFirst) {
  // Adds the case's description to a failure, as all cases of a table run through the same lines.
  SCOPED_TRACE(spoiler.what);
  Host& host = TheHost();
  void* frame = SimHostFixture::Load(1, 1);
  // Normalising first leaves the spoiled place as the only fault. The case of a rest without a
  // note record must skip it, since normalising would add the placeholder and mend the frame.
  if (normalizeFirst) NormalForm::Apply(frame);
  spoiler.spoil(frame);
  // A copy, not a reference, so that the comparison after the save can notice a changed document.
  const auto before = host.Doc().AllEntries();
  // Violations pile up over the cases of a table. Remembering their number keeps a message from an
  // earlier case from passing for this one's.
  const size_t seen = host.Frames().Violations().size();
  EXPECT_EQ(FX_SaveTGF(frame, 0x19000000), 0);
  EXPECT_EQ(host.Doc().AllEntries(), before);
  const auto& violations = host.Frames().Violations();
  // Must stop the function here when nothing was recorded, because violations[seen] is read below
  // for the failure message.
  ASSERT_GT(violations.size(), seen);
  const bool named = std::any_of(
      violations.begin() + static_cast<std::ptrdiff_t>(seen), violations.end(),
      [&](const std::string& v) { return v.find(spoiler.violation) != std::string::npos; });
  EXPECT_TRUE(named) << violations[seen];
  FX_FreeTGF(frame, 0x19000000);
}

TEST_F(SaveValidationTest, FramesNotNormalisedAreRefused) {
  // The first case needs the frame just as it was loaded, so it runs apart from the loop, which
  // starts at 1.
  ExpectRefused(kNotNormalised[0], false);
  for (size_t i = 1; i < std::size(kNotNormalised); ++i) ExpectRefused(kNotNormalised[i], true);
  // Counts over the whole table, so one accepted save among all the cases is enough to fail here.
  EXPECT_EQ(host().Frames().AcceptedSaveCount(kCell), 0);
}

TEST_F(SaveValidationTest, ChangedBytesOrBitsOfTheHostAreRefused) {
  for (const auto& spoiler : kNotTheModules) ExpectRefused(spoiler, true);
  EXPECT_EQ(host().Frames().AcceptedSaveCount(kCell), 0);
}

// Two frames of one cell are held at once. The start of the private tail and the flags word of the
// first entry must differ, though the stored entries are the same, so that bytes carried from one
// frame into the other do not match there.
TEST_F(SaveValidationTest, CanariesDifferBetweenFramesOfOneCell) {
  void* other = Load(1, 1);
  EXPECT_NE(std::memcmp(static_cast<uint8_t*>(frame_) + ef::kHeaderSize,
                        static_cast<uint8_t*>(other) + ef::kHeaderSize, 8),
            0);
  EXPECT_NE(rec::U32(EntryOf(frame_, 0), er::kEntryFlags),
            rec::U32(EntryOf(other, 0), er::kEntryFlags));
  FX_FreeTGF(other, kFrameworkVersion);
}

TEST_F(SaveValidationTest, ValidSaveStoresPitchesAndNamedFlags) {
  uint8_t* chord = EntryOf(frame_, 0);
  // Pitch words 3 and 1 turn the chord's middle note from E4 into F#4, as the names checked below
  // show.
  rec::PutI16(NoteOf(chord, 1), nr::kPitchWord1, 3);
  rec::PutI16(NoteOf(chord, 1), nr::kPitchWord2, 1);
  // The new bits are added to the word as read. Writing a plain value would also overwrite the
  // host's bits in it, and the save would be refused.
  rec::PutU32(chord, er::kEntryFlags, rec::U32(chord, er::kEntryFlags) | 0x00001000);
  rec::PutU16(chord, er::kEntryFlags2, rec::U16(chord, er::kEntryFlags2) | 0x0004);
  NormalForm::Apply(frame_);
  ASSERT_EQ(Save(), 1);
  EXPECT_TRUE(host().Frames().Violations().empty());
  EXPECT_EQ(doc().EntryNames(kCell), (std::vector<std::string>{"C4 F#4 G4", "rest", "D5"}));
  const Entry& stored = doc().Entries(kCell)[0];
  // The stored word holds just the note bit and the bit set above, so the host's own marks in the
  // frame's word do not reach the document.
  EXPECT_EQ(stored.entryFlags, hostabi::kEntryIsNote | 0x00001000u);
  EXPECT_EQ(stored.entryFlags2, 0x0004);

  ASSERT_EQ(host().Frames().Saves().size(), 1u);
  const auto& save = host().Frames().Saves()[0];
  EXPECT_TRUE(save.accepted);
  EXPECT_EQ(save.cell, kCell);
  // Entry 3 would start right after the last entry, so the bytes kept must reach past the entries
  // into the guard.
  ASSERT_GT(save.bytes.size(),
            static_cast<size_t>(EntryOf(frame_, 3) - static_cast<uint8_t*>(frame_)));
  // Compares with the frame after the save, which therefore also shows that saving left those
  // bytes of the frame alone.
  EXPECT_EQ(std::memcmp(save.bytes.data(), frame_, save.bytes.size()), 0);
}

TEST_F(SaveValidationTest, PlaceholderIsStoredAsARestAndReloadsWithoutNotes) {
  uint8_t* single = EntryOf(frame_, 2);
  // Turns the single note into a rest: note bit off, count 0, and normalising then puts in the
  // placeholder. The bit 0x00001000 is cleared as well, so that the stored flags can be expected
  // to be exactly 0.
  rec::PutU32(single, er::kEntryFlags,
              rec::U32(single, er::kEntryFlags) & ~(hostabi::kEntryIsNote | 0x00001000u));
  rec::PutI16(single, er::kNoteCount, 0);
  NormalForm::Apply(frame_);
  ASSERT_EQ(Save(), 1);
  EXPECT_EQ(doc().EntryNames(kCell), (std::vector<std::string>{"C4 E4 G4", "rest", "rest"}));
  EXPECT_EQ(doc().Entries(kCell)[2].entryFlags, 0u) << "the placeholder bit is not kept";

  void* again = Load(1, 1);
  // The host hands rests out with a count of 0 again, so a frame needs normalising after each
  // load, even when the cell was saved in normal form.
  EXPECT_EQ(rec::I16(EntryOf(again, 1), er::kNoteCount), 0);
  EXPECT_EQ(rec::I16(EntryOf(again, 2), er::kNoteCount), 0);
  EXPECT_EQ(rec::U32(EntryOf(again, 2), er::kEntryFlags) &
                (hostabi::kEntryIsNote | hostabi::kEntryPlaceholder),
            0u);
  FX_FreeTGF(again, kFrameworkVersion);
}

TEST_F(SaveValidationTest, PlaceholderNormalisedTwiceIsStillARest) {
  NormalForm::Apply(frame_);
  // Numbers the placeholder like an ordinary first note, with id 1 and a matching copy in its
  // flags. The host must still take the save and see a rest.
  SetNoteId(frame_, 1, 0, 1);
  ASSERT_EQ(Save(), 1);
  EXPECT_TRUE(doc().Entries(kCell)[1].IsRest());
}

// An entry that the host itself hands out with its note bit at odds with its
// notes: the module is held to its own changes, not to mending the host's.
TEST_F(SaveValidationTest, NoteBitAtOddsWithTheNotesAsHandedOutIsNotRefused) {
  // The two odd entries are opposites: one has a note but no note bit, the other has the note bit
  // but no note.
  Entry notesWithoutNoteBit;
  notesWithoutNoteBit.notes.push_back(sim::Note::InUse(0, 0, 1));
  Entry noteBitWithoutNotes;
  noteBitWithoutNotes.entryFlags = hostabi::kEntryIsNote;
  for (const Entry& odd : {notesWithoutNoteBit, noteBitWithoutNotes}) {
    // Slot 2 is staff 1, so Load(2, 2) below hands out this very cell.
    const CellAddress cell{1, 2, 0};
    doc().StoreEntries(cell, {odd});
    void* frame = Load(2, 2);
    NormalForm::Apply(frame);
    EXPECT_EQ(FX_SaveTGF(frame, kFrameworkVersion), 1);
    FX_FreeTGF(frame, kFrameworkVersion);
  }
  EXPECT_TRUE(host().Frames().Violations().empty());
}

// A rest the module turned into a note entry without notes (it took them
// from a source entry that had the note bit and no notes) breaks the rule
// only where the host holds the module to it.
TEST_F(SaveValidationTest, TheNoteBitRuleCanBeSkippedForAHostsOddEntries) {
  // All zero, this record stands for the rest as the host gave it out: no note bit and no notes.
  uint8_t handedOut[hostabi::entry_record::kSize] = {};
  uint8_t saved[hostabi::entry_record::kSize] = {};
  // Apart from the note bit, this is a well-formed placeholder record: count 1 and a note whose
  // flags are the in-use bit alone. That is why exactly one problem is expected from the first
  // check and none from the second.
  rec::PutU32(saved, hostabi::entry_record::kEntryFlags,
              hostabi::kEntryIsNote | hostabi::kEntryPlaceholder);
  rec::PutI16(saved, hostabi::entry_record::kNoteCount, 1);
  rec::PutU32(saved, hostabi::entry_record::kNotes + hostabi::note_record::kNoteFlags,
              hostabi::kNoteInUse);
  FrameProblems checked;
  NormalForm::Check(saved, handedOut, checked);
  ASSERT_EQ(checked.Texts().size(), 1u);
  EXPECT_NE(checked.Texts()[0].find("holds only the placeholder"), std::string::npos);
  FrameProblems skipped;
  NormalForm::Check(saved, handedOut, skipped, NormalForm::NoteBitRule::Skipped);
  EXPECT_TRUE(skipped.Texts().empty());
}

TEST_F(SaveValidationTest, SavedFrameOfAnInhibitedCellIsRefused) {
  doc().SetSaveInhibit(kCell, 1);
  // The frame from SetUp was loaded before the cell was inhibited, so a new one is needed. It is
  // normalised so that the inhibit is the only thing to refuse, and exactly one violation is
  // expected.
  void* inhibited = Load(1, 1);
  NormalForm::Apply(inhibited);
  EXPECT_EQ(FX_SaveTGF(inhibited, kFrameworkVersion), 0);
  ASSERT_EQ(host().Frames().Violations().size(), 1u);
  EXPECT_NE(host().Frames().Violations()[0].find("saveInhibit is set"), std::string::npos);
  FX_FreeTGF(inhibited, kFrameworkVersion);
}

TEST_F(SaveValidationTest, UnnumberedEntriesGetFreshNumbersInTheDocumentOnly) {
  const CellAddress cell{1, 2, 0};
  Entry note;
  note.duration = 512;
  note.entryFlags = hostabi::kEntryIsNote;
  note.notes.push_back(sim::Note::InUse(0, 0, 1));
  doc().AddUnnumberedEntry(cell, note);
  // The second note starts at 512, where the first, of duration 512, ends.
  note.measurePosition = 512;
  doc().AddUnnumberedEntry(cell, note);

  void* frame = Load(2, 2);
  // A 0 in the frame is how the host shows an entry that has no number yet.
  EXPECT_EQ(rec::U32(EntryOf(frame, 0), er::kEntryNumber), 0u);
  NormalForm::Apply(frame);
  ASSERT_EQ(FX_SaveTGF(frame, kFrameworkVersion), 1);
  EXPECT_EQ(rec::U32(EntryOf(frame, 0), er::kEntryNumber), 0u) << "the module's frame keeps 0";

  const auto& stored = doc().Entries(cell);
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_NE(stored[0].entryNumber, 0u);
  EXPECT_NE(stored[1].entryNumber, 0u);
  EXPECT_NE(stored[0].entryNumber, stored[1].entryNumber);
  // Numbers have to be unique across the document, not just within the cell, so the new ones are
  // compared with those of another cell.
  for (const auto& existing : doc().Entries(kCell)) {
    EXPECT_NE(existing.entryNumber, stored[0].entryNumber);
    EXPECT_NE(existing.entryNumber, stored[1].entryNumber);
  }
  // The fresh number shows only in a frame loaded after the save.
  void* reloaded = Load(2, 2, 0, 0, 0);
  EXPECT_EQ(rec::U32(EntryOf(reloaded, 1), er::kEntryNumber), stored[1].entryNumber);
  FX_FreeTGF(frame, kFrameworkVersion);
  FX_FreeTGF(reloaded, kFrameworkVersion);
}

}  // namespace
}  // namespace sim
