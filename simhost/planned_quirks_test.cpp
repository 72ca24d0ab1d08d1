// Guards the quirks a test can plan for the host: a function it does not
// export, a load that reports another size than the record's, reloads that
// hand out only the cell's first entries, frames that misstate their
// records, and a MIDI conversion that answers a fixed key under one key
// value. Each holds until the next Reset, and only for what it names.
#include <gtest/gtest.h>

#include "simhost/testing/SimHostFixture.h"

namespace sim {
namespace {

// The document is not built here, because some tests need none and one resets the host and builds
// it again in each round.
class PlannedQuirksTest : public SimHostFixture {};

TEST_F(PlannedQuirksTest, ALackedFunctionIsNotFoundByNameUntilReset) {
  EXPECT_EQ(ExportedFunction("FX_NoteToMidi"), reinterpret_cast<void*>(&FX_NoteToMidi));
  host().Faults().Lack("FX_NoteToMidi");
  EXPECT_EQ(ExportedFunction("FX_NoteToMidi"), nullptr);
  // Lacking one function must leave the lookup of the others as it was.
  EXPECT_EQ(ExportedFunction("FX_LoadTGF"), reinterpret_cast<void*>(&FX_LoadTGF));
  host().Reset();
  EXPECT_NE(ExportedFunction("FX_NoteToMidi"), nullptr);
}

TEST_F(PlannedQuirksTest, OnlyTheHostsOwnFunctionsAreFoundByName) {
  EXPECT_EQ(ExportedFunction("FX_Unknown"), nullptr);
  // A real Windows function, but not one of the host's, so the lookup must not fall through to the
  // system.
  EXPECT_EQ(ExportedFunction("MessageBoxW"), nullptr);
  EXPECT_EQ(ExportedFunction(nullptr), nullptr);
}

TEST_F(PlannedQuirksTest, AReportedLoadSizeReplacesTheRecordsSizeOnSuccessOnly) {
  BuildDocument();
  host().Faults().ReportLoadSize(12);
  uint8_t key[hostabi::data_key::kSize] = {};
  EntityKey{1, 0, 0}.WriteTo(key);
  uint8_t buffer[64] = {};
  // The size goes in as the buffer's capacity and comes back as the record's size, here replaced
  // by the planned 12.
  int32_t size = sizeof buffer;
  ASSERT_EQ(FX_LoadEData(hostabi::kTagMeasure, key, buffer, &size, hostabi::kHostVersion12), 1);
  EXPECT_EQ(size, 12);
  EntityKey{99, 0, 0}.WriteTo(key);
  // The successful call left 12 here, so the capacity is restored. Otherwise the check below
  // couldn't show that a failed load leaves the size alone.
  size = sizeof buffer;
  EXPECT_EQ(FX_LoadEData(hostabi::kTagMeasure, key, buffer, &size, hostabi::kHostVersion12), 0);
  EXPECT_EQ(size, static_cast<int32_t>(sizeof buffer));
}

TEST_F(PlannedQuirksTest, AShortenedReloadHandsOutTheFirstEntriesOnly) {
  BuildDocument();
  host().Faults().ShortenReloads(1);
  // An ordinary load is not touched by the plan and still gives all three entries. Only the load
  // with flag 0 below counts as a reload.
  void* first = Load(1, 1);
  EXPECT_EQ(EntryCount(first), 3);
  void* reload = Load(1, 1, 0, 0, 0);
  ASSERT_NE(reload, nullptr);
  EXPECT_EQ(EntryCount(reload), 1);
  FX_FreeTGF(first, kFrameworkVersion);
  FX_FreeTGF(reload, kFrameworkVersion);
  EXPECT_TRUE(host().Frames().Audit().empty());
}

// A way of hiding the entries, the count the header then states for a cell of three entries, and
// whether the header still gives their address.
struct HiddenCase {
  FrameImage::HiddenEntries how;
  int16_t statedCount;
  bool address;
};

TEST_F(PlannedQuirksTest, AHeaderThatHidesTheEntriesStillHoldsThemAndASaveStoresNothing) {
  const HiddenCase cases[] = {{FrameImage::HiddenEntries::NegativeCount, -4, true},
                              {FrameImage::HiddenEntries::NoAddress, 3, false}};
  for (const HiddenCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.how));
    // Plans and violations would otherwise carry over from the round before and upset the count of
    // one below. The document is then built again for the new round.
    host().Reset();
    BuildDocument();
    host().Faults().HideEntries(kCell, c.how);
    const auto before = doc().Entries(kCell);
    void* frame = Load(1, 1);
    ASSERT_NE(frame, nullptr);
    auto* block = static_cast<uint8_t*>(frame);
    EXPECT_EQ(EntryCount(frame), c.statedCount);
    EXPECT_EQ(rec::Pointer(frame, hostabi::entry_frame::kEntries),
              c.address ? block + FrameImage::kEntriesOffset : nullptr);
    // Read at the fixed offset in the frame's block, because in the second case the header has no
    // address to follow.
    EXPECT_EQ(rec::U32(block + FrameImage::kEntriesOffset, hostabi::entry_record::kEntryNumber),
              before[0].entryNumber);
    // Saving the untouched frame succeeds and keeps the cell's entries, although the header states
    // -4 of them or gives no address. Taking the header at its word could lose them.
    EXPECT_EQ(FX_SaveTGF(frame, kFrameworkVersion), 1);
    EXPECT_EQ(doc().Entries(kCell), before);
    EXPECT_TRUE(host().Frames().Violations().empty());

    // Flipping a bit changes the duration whatever it was. The host must notice an edit to entries
    // the header hides, so the save is refused with one violation and the document stays as it
    // was.
    block[FrameImage::kEntriesOffset + hostabi::entry_record::kDuration] ^= 1;
    EXPECT_EQ(FX_SaveTGF(frame, kFrameworkVersion), 0);
    EXPECT_EQ(host().Frames().Violations().size(), 1u);
    EXPECT_EQ(doc().Entries(kCell), before);

    // This cell really is empty, so its count is a true 0 and its address is present: the plan
    // applies to the named cell only.
    void* other = Load(2, 1);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(EntryCount(other), 0);
    EXPECT_NE(rec::Pointer(other, hostabi::entry_frame::kEntries), nullptr);
    FX_FreeTGF(frame, kFrameworkVersion);
    FX_FreeTGF(other, kFrameworkVersion);
  }
}

TEST_F(PlannedQuirksTest, AMisstatedNoteCountChangesOnlyThatEntrysCount) {
  BuildDocument();
  // The arguments are the cell, the entry's index and the count to state. One count is too high
  // and one negative, while the third entry keeps its true count of 1.
  host().Faults().MisstateNoteCount(kCell, 0, 40);
  host().Faults().MisstateNoteCount(kCell, 1, -2);
  void* frame = Load(1, 1);
  ASSERT_NE(frame, nullptr);
  ASSERT_EQ(EntryCount(frame), 3);
  EXPECT_EQ(rec::I16(EntryOf(frame, 0), hostabi::entry_record::kNoteCount), 40);
  EXPECT_EQ(rec::I16(EntryOf(frame, 1), hostabi::entry_record::kNoteCount), -2);
  EXPECT_EQ(rec::I16(EntryOf(frame, 2), hostabi::entry_record::kNoteCount), 1);
  const auto& chord = doc().Entries(kCell)[0];
  // Goes by the chord's three real notes and not by the stated 40, which would lead past them.
  for (int j = 0; j < 3; ++j) {
    EXPECT_EQ(rec::I16(NoteOf(EntryOf(frame, 0), j), hostabi::note_record::kPitchWord1),
              chord.notes[static_cast<size_t>(j)].pitchWord1);
  }
  void* elsewhere = Load(1, 2);
  EXPECT_EQ(EntryCount(elsewhere), 0);
  FX_FreeTGF(frame, kFrameworkVersion);
  FX_FreeTGF(elsewhere, kFrameworkVersion);
}

TEST_F(PlannedQuirksTest, AnAnsweredMidiKeyHoldsUnderItsKeyValueOnlyUntilReset) {
  namespace nr = hostabi::note_record;
  uint8_t note[nr::kSize] = {};
  rec::PutI16(note, nr::kPitchWord1, 3);
  // Step 3 is F4, which would give 65, so 127 can only come from the plan.
  host().Faults().AnswerMidiUnderKey(0x0000, 127);
  EXPECT_EQ(FX_NoteToMidi(note, 0x0000, kFrameworkVersion), 127);
  rec::PutI16(note, nr::kPitchWord2, 1);
  EXPECT_EQ(FX_NoteToMidi(note, 0x0000, kFrameworkVersion), 127);
  // Another key value is worked out as usual: 65, plus one for the key's sharp, plus one for the
  // alteration, gives 67.
  EXPECT_EQ(FX_NoteToMidi(note, 0x0001, kFrameworkVersion), 67);
  EXPECT_EQ(host().Log().Of("FX_NoteToMidi").front().result, 127);
  host().Reset();
  // The note is the test's own and survives the reset with its alteration, so the usual answer is
  // 65 + 1 = 66.
  EXPECT_EQ(FX_NoteToMidi(note, 0x0000, kFrameworkVersion), 66);
}

}  // namespace
}  // namespace sim
