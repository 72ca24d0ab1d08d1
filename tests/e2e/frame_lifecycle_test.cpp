// Guards how the module's note entry layers treat the host's frames, as the
// host's call log and frame accounts show them: loads with slot context 0,
// the staff's own slot and load flag 1; saves in the normalised form; a
// reload with load flag 0 for frames that held unnumbered entries; every
// frame freed exactly once; nothing loaded for hidden layers; a missing frame
// releasing the ones loaded before it.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <vector>

#include "host/HostAbi.h"
#include "host/RecordBytes.h"
#include "simhost/FrameImage.h"
#include "simhost/NormalForm.h"
#include "tests/e2e/PluginFixture.h"

namespace {

namespace er = hostabi::entry_record;
namespace nr = hostabi::note_record;

// Pattern runs read back through the host's call log and frame accounts.
class FrameLifecycleTest : public PluginFixture {
 protected:
  std::vector<sim::Call> Loads() { return host().Log().Of("FX_LoadTGF"); }

  // Every frame handed out was freed by exactly one FX_FreeTGF.
  void ExpectEachFrameFreedOnce() {
    // Counts are kept by frame handle. Looking up a handle that was never freed yields 0, so a
    // leak fails the comparison with 1 below just as a double free with 2 does.
    std::map<int64_t, int> frees;
    for (const auto& call : host().Log().Of("FX_FreeTGF")) ++frees[call.Arg("frame")];
    size_t handedOut = 0;
    for (const auto& call : Loads()) {
      // A load that answered 0 gave out no frame, so no free is owed for it; the cases with failed
      // loads can therefore use the same check.
      if (call.result == 0) continue;
      ++handedOut;
      EXPECT_EQ(frees[call.result], 1) << call.ToString();
    }
    // The loop looks only at handles that a load returned. Comparing the totals also catches a
    // free of some other pointer.
    EXPECT_EQ(host().Log().Count("FX_FreeTGF"), handedOut);
  }

  // The saved bytes of the one save of a cell.
  const std::vector<uint8_t>& SavedFrame(sim::CellAddress cell) {
    // Static, because the function returns a reference and this empty vector must outlive the
    // call. A caller has to check for empty before it reads an entry from the bytes.
    static const std::vector<uint8_t> none;
    for (const auto& save : host().Frames().Saves()) {
      if (save.cell == cell) return save.bytes;
    }
    ADD_FAILURE() << "no save of " << cell.ToString();
    return none;
  }

  static const uint8_t* Note(const uint8_t* entry, int slot) {
    return entry + er::kNotes + slot * nr::kSize;
  }
};

// The destination is reached through another slot context, where its slot number is 1 like the
// source's. A module that handed that number on with context 0 would load the source's staff; the
// calls must carry slot 4.
TEST_F(FrameLifecycleTest, LoadsUseContextZeroTheStaffsSlotAndLoadFlagOne) {
  score().Write(Score::Cell(1, 1, 0), {"C4"});
  score().Write(Score::Cell(1, 2, 0), {"D4"});
  score().Write(Score::Cell(4, 3, 0), {"C4 E4"});
  score().Write(Score::Cell(4, 4, 0), {"D4"});
  // Slot 1 of the reversed context is the staff of slot 4 in score order.
  const sim::Region reversed{sim::Document::kReversedContext, 1, 3, 0,
                             sim::Document::kReversedContext, 1, 4, 0x7FFFFFFF};
  // Measure 1 pairs with 3 and measure 2 with 4. C4 is in both chords of the first pair and drops
  // out, leaving E4; D4 is all the second holds, so its entry becomes a rest.
  EXPECT_EQ(RunFrom(Score::Slot(1, 1, 2), kDifferences, reversed), 1);
  EXPECT_EQ(score().Passage(Score::Cell(4, 3, 0)), "E4");
  EXPECT_EQ(score().Passage(Score::Cell(4, 4, 0)), "rest");

  std::map<int64_t, std::vector<int64_t>> measuresBySlot;
  for (const auto& call : Loads()) {
    EXPECT_EQ(call.Arg("slotContext"), 0) << call.ToString();
    EXPECT_EQ(call.Arg("loadFlag"), 1) << call.ToString();
    EXPECT_EQ(call.Arg("version"), hostabi::kFrameworkVersion) << call.ToString();
    // Measures are collected for layer 0 alone, the one the test writes. Push order keeps the
    // order of the calls, so the comparison below also fails on a frame loaded twice or out of
    // order.
    if (call.Arg("layer") == 0) measuresBySlot[call.Arg("slot")].push_back(call.Arg("measure"));
  }
  EXPECT_EQ(measuresBySlot, (std::map<int64_t, std::vector<int64_t>>{{1, {1, 2}}, {4, {3, 4}}}));
  EXPECT_EQ(host().Frames().AcceptedSaveCount(Score::Cell(4, 3, 0)), 1);
  EXPECT_EQ(host().Frames().AcceptedSaveCount(Score::Cell(4, 4, 0)), 1);
  EXPECT_EQ(host().Frames().Saves().size(), 2u);
  ExpectEachFrameFreedOnce();
}

// The three entries take different ways through DIFFERENCES: C4 against C4 empties the entry, G4
// is appended to C4 E4, and the rest takes over D4 F4. The saved bytes are then read directly,
// since the names would not show leftovers in flags or unused slots.
TEST_F(FrameLifecycleTest, FramesAreSavedNormalised) {
  score().Write(Score::Cell(1, 1, 0), {"C4", "G4", "D4 F4"});
  score().Write(Score::Cell(2, 1, 0), {"C4", "C4 E4", "rest"});
  ASSERT_EQ(RunFrom(Score::Slot(1, 1, 1), kDifferences, Score::Slot(2, 1, 1)), 1);
  EXPECT_EQ(score().Names(Score::Cell(2, 1, 0)),
            (std::vector<std::string>{"rest", "C4 E4 G4", "D4 F4"}));

  const std::vector<uint8_t>& frame = SavedFrame(Score::Cell(2, 1, 0));
  ASSERT_FALSE(frame.empty());
  // The emptied entry: the placeholder note record, nothing else.
  const uint8_t* rest = sim::FrameImage::EntryAt(frame.data(), 0);
  EXPECT_TRUE(sim::NormalForm::IsPlaceholder(rest));
  EXPECT_EQ(rec::U32(rest, er::kEntryFlags) & hostabi::kEntryIsNote, 0u);
  EXPECT_EQ(rec::U32(rest, er::kEntryFlags) & hostabi::kEntryNoteOnlyBits, 0u);
  // The appended note, in a slot the host left stale: the source's pitch, the
  // next free id, and no flags but the in-use bit and the id's copy.
  const uint8_t* chord = sim::FrameImage::EntryAt(frame.data(), 1);
  ASSERT_EQ(rec::I16(chord, er::kNoteCount), 3);
  for (int slot = 0; slot < 3; ++slot) {
    EXPECT_EQ(rec::I16(Note(chord, slot), nr::kNoteId), slot + 1);
    EXPECT_TRUE(hostabi::NoteIdCopyMatches(rec::U32(Note(chord, slot), nr::kNoteFlags),
                                           static_cast<int16_t>(slot + 1)));
  }
  EXPECT_EQ(rec::I16(Note(chord, 2), nr::kPitchWord1), 4);
  EXPECT_EQ(rec::I16(Note(chord, 2), nr::kPitchWord2), 0);
  // Compared as a whole word, so that any flag left over from the slot's earlier contents fails.
  EXPECT_EQ(rec::U32(Note(chord, 2), nr::kNoteFlags),
            hostabi::kNoteInUse | hostabi::EncodeNoteIdCopy(3));
  // The former rest carries the source's notes with their ids.
  const uint8_t* taken = sim::FrameImage::EntryAt(frame.data(), 2);
  EXPECT_NE(rec::U32(taken, er::kEntryFlags) & hostabi::kEntryIsNote, 0u);
  EXPECT_EQ(rec::U32(taken, er::kEntryFlags) & hostabi::kEntryPlaceholder, 0u);
  EXPECT_EQ(rec::I16(Note(taken, 0), nr::kNoteId), 1);
  EXPECT_EQ(rec::I16(Note(taken, 1), nr::kNoteId), 2);
  for (int slot = 2; slot < hostabi::kMaxNotesPerEntry; ++slot) {
    EXPECT_EQ(rec::I16(Note(taken, slot), nr::kPitchWord1), 0) << "slot " << slot;
    EXPECT_EQ(rec::U32(Note(taken, slot), nr::kNoteFlags), 0u) << "slot " << slot;
  }
  ExpectEachFrameFreedOnce();
}

TEST_F(FrameLifecycleTest, NoteIdsAreMadeDistinctBeforeTheSave) {
  score().Write(Score::Cell(1, 1, 0), {"G4"});
  sim::Entry twins;
  twins.duration = Score::kQuarter;
  twins.entryFlags = hostabi::kEntryIsNote;
  // Both notes carry id 5, which leaves 1 to 4 free. That gap tells the two ways of numbering
  // apart: the appended G4 fills it with 1, while the duplicate moves to 5 + 1 = 6.
  twins.notes = {sim::Note::InUse(0, 0, 5), sim::Note::InUse(2, 0, 5)};
  doc().AddEntry(Score::Cell(2, 1, 0), twins);
  ASSERT_EQ(RunFrom(Score::Slot(1, 1, 1), kMerge, Score::Slot(2, 1, 1)), 1);
  EXPECT_EQ(score().Passage(Score::Cell(2, 1, 0)), "C4 E4 G4");
  // The appended note takes id 1, the smallest free; of the twins the first
  // is renumbered past the highest id.
  std::vector<int16_t> ids;
  for (const sim::Note& note : doc().Entries(Score::Cell(2, 1, 0))[0].notes) {
    ids.push_back(note.noteId);
    // A renumbered note needs the copy of its id in the flags rewritten too; a copy still saying 5
    // on the note now numbered 6 fails here.
    EXPECT_TRUE(hostabi::NoteIdCopyMatches(note.noteFlags, note.noteId)) << note.noteId;
  }
  EXPECT_EQ(ids, (std::vector<int16_t>{6, 5, 1}));
}

TEST_F(FrameLifecycleTest, FramesWithUnnumberedEntriesAreReloadedWithLoadFlagZero) {
  score().Write(Score::Cell(1, 1, 0), {"C4 E4"});
  score().Write(Score::Cell(1, 2, 0), {"G4"});
  sim::Entry unnumbered;
  unnumbered.duration = Score::kQuarter;
  unnumbered.entryFlags = hostabi::kEntryIsNote;
  unnumbered.notes = {sim::Note::InUse(0, 0, 1)};
  doc().AddUnnumberedEntry(Score::Cell(2, 1, 0), unnumbered);
  score().Write(Score::Cell(2, 2, 0), {"C4"});
  ASSERT_EQ(RunFrom(Score::Slot(1, 1, 2), kMerge, Score::Slot(2, 1, 2)), 1);
  EXPECT_EQ(score().Passage(Score::Cell(2, 1, 0)), "C4 E4");
  EXPECT_EQ(score().Passage(Score::Cell(2, 2, 0)), "C4 G4");
  EXPECT_NE(doc().Entries(Score::Cell(2, 1, 0))[0].entryNumber, 0u)
      << "the host numbered it on save";

  std::vector<std::vector<int64_t>> destinationLoads;  // measure, load flag
  for (const auto& call : Loads()) {
    if (call.Arg("slot") == 2 && call.Arg("layer") == 0) {
      destinationLoads.push_back({call.Arg("measure"), call.Arg("loadFlag")});
    }
  }
  EXPECT_EQ(destinationLoads, (std::vector<std::vector<int64_t>>{{1, 1}, {2, 1}, {1, 0}}));
  // The reload follows the save of the frame it replaces.
  const auto& calls = host().Log().Calls();
  // The log's size stands for not found. A missing save then fails the comparison, as no index is
  // above that size; that a reload exists is already checked by the load list above.
  size_t save = calls.size();
  size_t reload = calls.size();
  for (size_t i = 0; i < calls.size(); ++i) {
    if (calls[i].function == "FX_SaveTGF" && save == calls.size()) save = i;
    if (calls[i].function == "FX_LoadTGF" && calls[i].Arg("loadFlag") == 0) reload = i;
  }
  EXPECT_LT(save, reload);
  ExpectEachFrameFreedOnce();
}

// The unnumbered entry would otherwise call for a reload, so this pins down that an inhibited save
// takes the reload away with it, while measure 2 is saved as usual.
TEST_F(FrameLifecycleTest, SaveInhibitedFrameIsNeitherSavedNorReloaded) {
  score().Write(Score::Cell(1, 1, 0), {"C4 E4"});
  score().Write(Score::Cell(1, 2, 0), {"G4"});
  sim::Entry unnumbered;
  unnumbered.duration = Score::kQuarter;
  doc().AddUnnumberedEntry(Score::Cell(2, 1, 0), unnumbered);
  doc().SetSaveInhibit(Score::Cell(2, 1, 0), 1);
  score().Write(Score::Cell(2, 2, 0), {"C4"});
  ASSERT_EQ(RunFrom(Score::Slot(1, 1, 2), kMerge, Score::Slot(2, 1, 2)), 1);
  EXPECT_EQ(host().Frames().SaveCount(Score::Cell(2, 1, 0)), 0);
  EXPECT_EQ(host().Frames().AcceptedSaveCount(Score::Cell(2, 2, 0)), 1);
  EXPECT_EQ(score().Passage(Score::Cell(2, 1, 0)), "rest");
  EXPECT_EQ(score().Passage(Score::Cell(2, 2, 0)), "C4 G4");
  for (const auto& call : Loads()) EXPECT_EQ(call.Arg("loadFlag"), 1) << call.ToString();
  ExpectEachFrameFreedOnce();
}

TEST_F(FrameLifecycleTest, RejectedSaveLeavesTheOtherFramesSaved) {
  score().Write(Score::Cell(1, 1, 0), {"C4 E4"});
  score().Write(Score::Cell(1, 2, 0), {"G4"});
  score().Write(Score::Cell(2, 1, 0), {"C4"});
  score().Write(Score::Cell(2, 2, 0), {"C4"});
  // Only measure 1 is refused: its C4 stays without the merged E4, and measure 2 still gets its
  // G4. The command answers 1 all the same.
  host().Faults().FailSave({Score::Cell(2, 1, 0), std::nullopt, 0});
  EXPECT_EQ(RunFrom(Score::Slot(1, 1, 2), kMerge, Score::Slot(2, 1, 2)), 1);
  EXPECT_EQ(score().Passage(Score::Cell(2, 1, 0)), "C4");
  EXPECT_EQ(score().Passage(Score::Cell(2, 2, 0)), "C4 G4");
  EXPECT_TRUE(Alerts().empty());
  ExpectEachFrameFreedOnce();
}

// Both layers hold the same notes and only layer 0 is hidden, so layer 1 turning into E4 shows
// that the command ran and that layer 0 kept its C4 because of the hiding.
TEST_F(FrameLifecycleTest, HiddenLayerLoadsNothing) {
  for (const uint16_t layer : {uint16_t{0}, uint16_t{1}}) {
    score().Write(Score::Cell(1, 1, layer), {"C4 E4"});
    score().Write(Score::Cell(2, 1, layer), {"C4"});
  }
  doc().SetLayerShown(0, false);
  EXPECT_EQ(RunFrom(Score::Slot(1, 1, 1), kDifferences, Score::Slot(2, 1, 1)), 1);
  EXPECT_EQ(score().Passage(Score::Cell(2, 1, 0)), "C4");
  EXPECT_EQ(score().Passage(Score::Cell(2, 1, 1)), "E4");
  EXPECT_GT(Calls("FX_GetShowLayer"), 0u);
  for (const auto& call : Loads()) EXPECT_NE(call.Arg("layer"), 0) << call.ToString();
  EXPECT_EQ(host().Frames().SaveCount(Score::Cell(2, 1, 0)), 0);
  ExpectEachFrameFreedOnce();
}

// The load fails in the middle measure, when the frame of measure 1 is already held. One missing
// frame rules out the whole destination layer: nothing is saved, not even measure 1, and with no
// other layer to match the command answers 0.
TEST_F(FrameLifecycleTest, MissingDestinationFrameReleasesTheEarlierOnes) {
  for (uint16_t m = 1; m <= 3; ++m) {
    score().Write(Score::Cell(1, m, 0), {"C4 E4"});
    score().Write(Score::Cell(2, m, 0), {"C4"});
  }
  host().Faults().FailLoad({Score::Cell(2, 2, 0), uint16_t{1}, 0});
  EXPECT_EQ(RunFrom(Score::Slot(1, 1, 3), kDifferences, Score::Slot(2, 1, 3)), 0);
  ExpectOnlyAlert(kNoMatchText, kNoMatchTitle);
  EXPECT_EQ(Calls("FX_SaveTGF"), 0u);
  for (const auto& call : Loads()) {
    const bool laterDestination = call.Arg("slot") == 2 && call.Arg("measure") == 3;
    EXPECT_FALSE(laterDestination && call.Arg("layer") == 0)
        << "loading went on: " << call.ToString();
  }
  for (uint16_t m = 1; m <= 3; ++m) EXPECT_EQ(score().Passage(Score::Cell(2, m, 0)), "C4");
  ExpectEachFrameFreedOnce();
}

// The last source measure is missing, and the two before it do not count: the layer is treated as
// having nothing to copy. Unlike a missing destination frame, this answers 1 without an alert.
TEST_F(FrameLifecycleTest, MissingSourceFrameEmptiesTheSourceLayer) {
  for (uint16_t m = 1; m <= 3; ++m) {
    score().Write(Score::Cell(1, m, 0), {"C4 E4"});
    score().Write(Score::Cell(2, m, 0), {"C4"});
  }
  host().Faults().FailLoad({Score::Cell(1, 3, 0), uint16_t{1}, 0});
  EXPECT_EQ(RunFrom(Score::Slot(1, 1, 3), kDifferences, Score::Slot(2, 1, 3)), 1);
  EXPECT_TRUE(Alerts().empty());
  EXPECT_EQ(Calls("FX_SaveTGF"), 0u);
  for (const auto& call : Loads()) {
    // The source layer is read to its end before a destination of that layer is loaded, so a gap
    // as late as measure 3 still prevents all of those loads.
    EXPECT_FALSE(call.Arg("slot") == 2 && call.Arg("layer") == 0)
        << "a destination was examined without a source: " << call.ToString();
  }
  ExpectEachFrameFreedOnce();
}

}  // namespace
