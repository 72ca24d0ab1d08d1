// Guards the frames the host hands out and its accounts of them: header and
// records as the document says, null for cells outside the document, every
// misuse of a frame pointer recorded without a crash, and planned failures.
#include <gtest/gtest.h>

#include <cstring>

#include "simhost/NormalForm.h"
#include "simhost/testing/SimHostFixture.h"

namespace sim {
namespace {

namespace ef = hostabi::entry_frame;
namespace er = hostabi::entry_record;
namespace nr = hostabi::note_record;

class FrameAccountsTest : public SimHostFixture {
 protected:
  // The base set-up runs first, so each test here starts with the document already built. Its cell
  // at slot 1, measure 1 holds three entries, its slots run from 1 to 3 and its measures from 1 to
  // 4, and the limits in the tests below rest on that.
  void SetUp() override {
    SimHostFixture::SetUp();
    BuildDocument();
  }
};

TEST_F(FrameAccountsTest, FrameHeaderAndRecordsFollowTheDocument) {
  // Set before the load, because the header checked below must show the value the document held
  // when the frame was made.
  doc().SetSaveInhibit(kCell, 1);
  void* frame = Load(1, 1);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(rec::U16(frame, ef::kSlotContext), 0);
  EXPECT_EQ(rec::U16(frame, ef::kSlot), 1);
  EXPECT_EQ(rec::I16(frame, ef::kMeasure), 1);
  EXPECT_EQ(rec::I16(frame, ef::kLayer), 0);
  EXPECT_EQ(rec::I16(frame, ef::kSaveInhibit), 1);
  // Fatal on a mismatch, since the loop below walks exactly three entry records.
  ASSERT_EQ(EntryCount(frame), 3);

  const auto& entries = doc().Entries(kCell);
  for (int i = 0; i < 3; ++i) {
    const uint8_t* entry = EntryOf(frame, i);
    const Entry& expected = entries[static_cast<size_t>(i)];
    EXPECT_EQ(rec::U32(entry, er::kEntryNumber), expected.entryNumber);
    EXPECT_EQ(rec::U16(entry, er::kDuration), 256);
    // Positions add up the durations before them: with three entries of 256 each, they are 0, 256
    // and 512.
    EXPECT_EQ(rec::I32(entry, er::kMeasurePosition), 256 * i);
    // The frame may carry further flag bits of its own, so they are masked off. The document's
    // flags are compared whole, so here they may hold nothing but the note bit.
    EXPECT_EQ(rec::U32(entry, er::kEntryFlags) & hostabi::kEntryIsNote, expected.entryFlags);
    // Fatal too, because the count decides how many note records the inner loop may read.
    ASSERT_EQ(rec::I16(entry, er::kNoteCount), static_cast<int16_t>(expected.notes.size()));
    for (size_t j = 0; j < expected.notes.size(); ++j) {
      const uint8_t* note = NoteOf(const_cast<uint8_t*>(entry), static_cast<int>(j));
      EXPECT_EQ(rec::I16(note, nr::kPitchWord1), expected.notes[j].pitchWord1);
      EXPECT_EQ(rec::I16(note, nr::kPitchWord2), expected.notes[j].pitchWord2);
      EXPECT_EQ(rec::I16(note, nr::kNoteId), expected.notes[j].noteId);
      EXPECT_EQ(rec::U32(note, nr::kNoteFlags), expected.notes[j].noteFlags);
    }
  }
  FX_FreeTGF(frame, kFrameworkVersion);
}

TEST_F(FrameAccountsTest, EveryLoadIsAFreshFrameCountedUntilFreed) {
  void* first = Load(1, 1);
  void* second = Load(1, 1);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  // The entry records must be separate as well as the headers, or an edit through one frame would
  // show in the other.
  EXPECT_NE(EntryOf(first, 0), EntryOf(second, 0));
  EXPECT_EQ(host().Frames().Outstanding(), 2u);
  FX_FreeTGF(first, kFrameworkVersion);
  EXPECT_EQ(host().Frames().Outstanding(), 1u);
  FX_FreeTGF(second, kFrameworkVersion);
  EXPECT_EQ(host().Frames().Outstanding(), 0u);
  // This total only grows with successful loads. Freeing lowers the outstanding count from 2 to 0
  // but leaves it at 2.
  EXPECT_EQ(host().Frames().HandedOut(), 2u);
  EXPECT_TRUE(host().Frames().Audit().empty());
}

TEST_F(FrameAccountsTest, CellWithoutEntriesGivesAnEmptyFrameWithAValidAddress) {
  // Slot 2, measure 4, layer 3 lies inside the document but holds nothing. Null is kept for cells
  // outside, so a caller can tell an empty cell from a refused one.
  void* frame = Load(2, 4, 3);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(EntryCount(frame), 0);
  EXPECT_NE(rec::Pointer(frame, ef::kEntries), nullptr);
  FX_FreeTGF(frame, kFrameworkVersion);
}

TEST_F(FrameAccountsTest, LoadsOutsideTheDocumentGiveNull) {
  // With three layers the valid ones are 0 to 2, which makes layer 3 the first one outside.
  // Without this call layer 3 would load, as the test above shows.
  doc().SetMaxLayers(3);
  struct Case {
    const char* what;
    uint16_t slotContext, slot, measure, layer;
  } cases[] = {
      {"slot 0", 0, 0, 1, 0},
      {"slot past the last", 0, 4, 1, 0},
      {"measure 0", 0, 1, 0, 0},
      {"measure past the last", 0, 1, 5, 0},
      {"layer at the count", 0, 1, 1, 3},
      {"unknown slot context", 2, 1, 1, 0},
  };
  // Each case spoils one coordinate of a cell that otherwise loads, so a null can be put down to
  // that coordinate alone.
  for (const auto& c : cases) {
    EXPECT_EQ(Load(c.slot, c.measure, c.layer, c.slotContext), nullptr) << c.what;
  }
  EXPECT_EQ(host().Frames().HandedOut(), 0u);
  // Refused loads are logged like the others, so all six appear here although no frame was handed
  // out.
  EXPECT_EQ(host().Log().Count("FX_LoadTGF"), std::size(cases));
}

TEST_F(FrameAccountsTest, MisusedPointersAreRecordedNotFollowed) {
  void* frame = Load(1, 1);
  uint8_t stranger[64] = {};
  // This first free is the proper one. The six calls after it are the misuses, and the violations
  // are expected in the same order.
  FX_FreeTGF(frame, kFrameworkVersion);
  FX_FreeTGF(frame, kFrameworkVersion);
  FX_FreeTGF(stranger, kFrameworkVersion);
  FX_FreeTGF(nullptr, kFrameworkVersion);
  EXPECT_EQ(FX_SaveTGF(frame, kFrameworkVersion), 0);
  EXPECT_EQ(FX_SaveTGF(stranger, kFrameworkVersion), 0);
  EXPECT_EQ(FX_SaveTGF(nullptr, kFrameworkVersion), 0);

  const auto& violations = host().Frames().Violations();
  ASSERT_EQ(violations.size(), 6u);
  EXPECT_NE(violations[0].find("second free"), std::string::npos);
  EXPECT_NE(violations[1].find("never handed out"), std::string::npos);
  EXPECT_NE(violations[2].find("null"), std::string::npos);
  EXPECT_NE(violations[3].find("after it was freed"), std::string::npos);
  EXPECT_NE(violations[4].find("never handed out"), std::string::npos);
  EXPECT_NE(violations[5].find("null"), std::string::npos);
  EXPECT_EQ(host().Frames().Outstanding(), 0u);
  // A save through a bad pointer goes down as a violation and not as a save, unlike the planned
  // failure further below, which does count as a save.
  EXPECT_TRUE(host().Frames().Saves().empty());
}

TEST_F(FrameAccountsTest, WriteToAFreedFrameIsFoundOnAudit) {
  void* frame = Load(1, 1);
  // The address is taken while the frame is still live, to be used after the free as a stale
  // pointer would be.
  uint8_t* entry = EntryOf(frame, 0);
  FX_FreeTGF(frame, kFrameworkVersion);
  EXPECT_TRUE(host().Frames().Audit().empty());
  rec::PutI16(NoteOf(entry, 0), nr::kPitchWord1, 5);
  const auto& violations = host().Frames().Audit();
  ASSERT_EQ(violations.size(), 1u);
  EXPECT_NE(violations[0].find("written after it was freed"), std::string::npos);
  // A second audit neither repeats the finding nor drops it, so the list stays at one.
  EXPECT_EQ(host().Frames().Audit().size(), 1u) << "reported once";
}

TEST_F(FrameAccountsTest, PlannedLoadFailuresHitOnlyTheirCalls) {
  // The last number picks the matching call to fail, here the second load of this cell under
  // whatever load flag.
  host().Faults().FailLoad({kCell, std::nullopt, 2});
  // This plan names no cell, only load flag 0, and its 0 in the last place waits for no particular
  // call: the first such load already fails.
  host().Faults().FailLoad({std::nullopt, uint16_t{0}, 0});
  void* first = Load(1, 1);
  void* second = Load(1, 1);
  void* third = Load(1, 1);
  // The last argument is the load flag. This is the cell's fourth load, so the first plan no
  // longer applies and the null comes from the second.
  void* reload = Load(1, 1, 0, 0, 0);
  void* otherCell = Load(2, 1);
  EXPECT_NE(first, nullptr);
  EXPECT_EQ(second, nullptr);
  EXPECT_NE(third, nullptr);
  EXPECT_EQ(reload, nullptr);
  EXPECT_NE(otherCell, nullptr);
  // Only the three real frames are freed, since freeing null would itself be recorded as a
  // violation.
  for (void* frame : {first, third, otherCell}) FX_FreeTGF(frame, kFrameworkVersion);
  EXPECT_EQ(host().Frames().Outstanding(), 0u);
}

TEST_F(FrameAccountsTest, PlannedSaveFailureLeavesTheDocumentAndIsNoViolation) {
  host().Faults().FailSave({kCell, std::nullopt, 1});
  // A copy, not a reference, so that it can't change along with the document.
  const auto before = doc().AllEntries();
  void* frame = Load(1, 1);
  rec::PutI16(NoteOf(EntryOf(frame, 0), 0), nr::kPitchWord1, 1);
  NormalForm::Apply(frame);
  EXPECT_EQ(FX_SaveTGF(frame, kFrameworkVersion), 0);
  EXPECT_EQ(doc().AllEntries(), before);
  EXPECT_TRUE(host().Frames().Violations().empty());
  // The failed save counts as an attempt but not as an accepted one.
  EXPECT_EQ(host().Frames().SaveCount(kCell), 1);
  EXPECT_EQ(host().Frames().AcceptedSaveCount(kCell), 0);
  // A failed save leaves the frame usable with its edit in place, so the same frame is saved again
  // and the pitch word 1 now reaches the document.
  EXPECT_EQ(FX_SaveTGF(frame, kFrameworkVersion), 1) << "only the first save was planned to fail";
  EXPECT_EQ(doc().Entries(kCell)[0].notes[0].pitchWord1, 1);
  FX_FreeTGF(frame, kFrameworkVersion);
}

TEST_F(FrameAccountsTest, EveryFrameCallIsLoggedWithItsArguments) {
  // The fixture's helper takes slot, measure, layer, slot context and load flag in that order.
  // Slot 2 and measure 3 differ, so swapping them would show in the log.
  void* frame = Load(2, 3, 1, 1, 1);
  FX_FreeTGF(frame, kFrameworkVersion);
  const auto loads = host().Log().Of("FX_LoadTGF");
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(loads[0].Arg("slotContext"), 1);
  EXPECT_EQ(loads[0].Arg("slot"), 2);
  EXPECT_EQ(loads[0].Arg("measure"), 3);
  EXPECT_EQ(loads[0].Arg("layer"), 1);
  EXPECT_EQ(loads[0].Arg("loadFlag"), 1);
  EXPECT_EQ(loads[0].Arg("version"), kFrameworkVersion);
  EXPECT_NE(loads[0].result, 0);
  const auto frees = host().Log().Of("FX_FreeTGF");
  ASSERT_EQ(frees.size(), 1u);
  // The result of a load is logged as the frame's address, which lets a free be matched to its
  // load.
  EXPECT_EQ(frees[0].Arg("frame"), loads[0].result);
}

}  // namespace
}  // namespace sim
