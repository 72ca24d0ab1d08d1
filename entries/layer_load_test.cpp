// Loading a layer: one frame per measure from the staff's slot, entries in
// score order linked across measures, hidden layers loading nothing, and a
// missing frame releasing every frame loaded before it exactly once.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "entries/FCNote.h"
#include "entries/FCNoteEntry.h"
#include "entries/FCNoteEntryLayer.h"
#include "entries/testing/EntryLayerFixture.h"

namespace {

// The staff, its slot and the layer have different numbers (2, 5 and 1), so a load that passes one
// where another belongs cannot go unnoticed.
class LayerLoad : public EntryLayerFixture {
 protected:
  // Staff 2 sits on slot 5 (no staff 5 is in the document); its layer 1 has
  // two entries in measure 1, none in measure 2 and one in measure 3.
  void SetUp() override {
    EntryLayerFixture::SetUp();
    // Slots follow the order of adding, so staff 2, added fifth, lands on slot 5. The other four
    // staffs only push it there.
    for (uint16_t staff : {6, 7, 8, 9, 2}) doc().AddStaff(staff);
    doc().SetMeasureCount(3);
    // The first two chords go to the same cell and follow each other: the first takes positions 0
    // to 255 of measure 1, so the second starts at 256. The region test below depends on that
    // position.
    doc().AppendChord({2, 1, 1}, 256, {"D4", "F4"});
    doc().AppendChord({2, 1, 1}, 512, {});
    doc().AppendChord({2, 3, 1}, 1024, {"A4"});
  }
};

TEST_F(LayerLoad, LoadsEachMeasureFromTheStaffsSlotWithTheLoadFlagSet) {
  FCNoteEntryLayer layer(1, 2, 1, 3);
  ASSERT_TRUE(layer.LoadFrames());
  const auto loads = Loads();
  ASSERT_EQ(loads.size(), 3u);
  for (uint16_t m = 1; m <= 3; ++m) {
    const sim::Call& load = loads[m - 1];
    EXPECT_EQ(load.Arg("slotContext"), 0);
    EXPECT_EQ(load.Arg("slot"), 5);
    EXPECT_EQ(load.Arg("measure"), m);
    EXPECT_EQ(load.Arg("layer"), 1);
    EXPECT_EQ(load.Arg("loadFlag"), 1);
  }
  // Measure 2 has a frame although it has no entries, so the count follows the measure range and
  // not the entries.
  EXPECT_EQ(layer.FrameCount(), 3);
}

TEST_F(LayerLoad, EntriesFollowScoreOrderAndAreLinkedAcrossMeasures) {
  FCNoteEntryLayer layer(1, 2, 1, 3);
  ASSERT_TRUE(layer.LoadFrames());
  ASSERT_EQ(layer.Count(), 3);
  // Index 1 is the last entry of measure 1 and index 2 the only one of measure 3. Their link has
  // to step over the empty frame of measure 2.
  const std::vector<int16_t> measures = {1, 1, 3};
  for (int32_t i = 0; i < 3; ++i) {
    const FCNoteEntry* entry = layer.EntryAt(i);
    EXPECT_EQ(entry->Measure(), measures[static_cast<size_t>(i)]);
    EXPECT_EQ(entry->Staff(), 2);
    // At the two ends this asks EntryAt for -1 and 3, so the first entry's Previous and the last
    // entry's Next must agree with what an index out of range gives.
    EXPECT_EQ(entry->Previous(), layer.EntryAt(i - 1));
    EXPECT_EQ(entry->Next(), layer.EntryAt(i + 1));
  }
  EXPECT_EQ(layer.EntryAt(0)->Frame(), layer.FrameAt(0));
  EXPECT_EQ(layer.EntryAt(1)->Record(), host::FrameEntry(layer.FrameAt(0), 1));
  // Entry and frame indexes part here: the third entry lies in the third frame because the second
  // frame is empty.
  EXPECT_EQ(layer.EntryAt(2)->Frame(), layer.FrameAt(2));
  EXPECT_EQ(layer.EntryAt(0)->Count(), 2);
  EXPECT_EQ(layer.EntryAt(0)->NoteAt(1)->Record(), host::EntryNote(layer.EntryAt(0)->Record(), 1));
  EXPECT_EQ(layer.EntryAt(1)->Count(), 0);
}

TEST_F(LayerLoad, AHiddenLayerLoadsNoFramesAndSavesNothing) {
  doc().SetLayerShown(1, false);
  FCNoteEntryLayer layer(1, 2, 1, 3);
  EXPECT_TRUE(layer.LoadFrames());
  EXPECT_EQ(layer.Count(), 0);
  // The frame count still covers the three measures although no load call was made. Saving then
  // succeeds without a call to the host, unlike saving after a failed load.
  EXPECT_EQ(layer.FrameCount(), 3);
  EXPECT_TRUE(Loads().empty());
  EXPECT_TRUE(layer.SaveFrames());
  EXPECT_EQ(host().Log().Count("FX_SaveTGF"), 0u);
}

TEST_F(LayerLoad, AHiddenLayerLoadsWhenHiddenLayersAreNotSkipped) {
  doc().SetLayerShown(1, false);
  FCNoteEntryLayer layer(1, 2, 1, 3);
  // The flag has to be cleared before LoadFrames, which is where the hidden layer is either
  // skipped or loaded.
  layer.skipHiddenLayer = false;
  EXPECT_TRUE(layer.LoadFrames());
  EXPECT_EQ(layer.Count(), 3);
}

// The host has a frame for every measure it holds: the frame of measure 4 is
// missing by a planned failure, while measure 5 would load.
TEST_F(LayerLoad, AMissingFrameReleasesEveryEarlierFrameOnce) {
  doc().SetMeasureCount(5);
  doc().AppendChord({2, 5, 1}, 256, {});
  host().Faults().FailLoad({sim::CellAddress{2, 4, 1}, std::nullopt, 0});
  FCNoteEntryLayer layer(1, 2, 1, 5);
  EXPECT_FALSE(layer.LoadFrames());
  EXPECT_EQ(layer.Count(), 0);
  EXPECT_EQ(layer.FrameCount(), 0);
  // Measures 1 to 3 had been loaded, hence three releases. The failed call for measure 4 counts as
  // a load but has no frame to give back, hence four loads and none for measure 5.
  EXPECT_EQ(Frees(), 3u);
  EXPECT_EQ(Loads().size(), 4u) << "nothing is loaded after the missing measure";
  EXPECT_FALSE(layer.SaveFrames());
}

TEST_F(LayerLoad, WithoutRequiredFramesAMissingMeasureIsSkipped) {
  // The document has three measures, so measure 4 of this range has no frame. With requireFrames
  // off its place stays in the layer as a null frame at index 3, and the host is asked with a load
  // flag of 0 instead of 1.
  FCNoteEntryLayer layer(1, 2, 1, 4);
  layer.requireFrames = false;
  EXPECT_TRUE(layer.LoadFrames());
  EXPECT_EQ(layer.Count(), 3);
  EXPECT_EQ(layer.FrameAt(3), nullptr);
  EXPECT_EQ(Loads().back().Arg("loadFlag"), 0);
}

TEST_F(LayerLoad, LoadingAgainReleasesTheEarlierLoadFirst) {
  FCNoteEntryLayer layer(1, 2, 1, 3);
  ASSERT_TRUE(layer.LoadFrames());
  ASSERT_TRUE(layer.LoadFrames());
  // The second load takes three new frames and gives back the three of the first. Three stay
  // outstanding, and the entry count is 3 rather than 6.
  EXPECT_EQ(Frees(), 3u);
  EXPECT_EQ(layer.Count(), 3);
  EXPECT_EQ(host().Frames().Outstanding(), 3u);
}

TEST_F(LayerLoad, CountsAndPicksTheEntriesInsideARegion) {
  FCNoteEntryLayer layer(1, 2, 1, 3);
  ASSERT_TRUE(layer.LoadFrames());
  // The region runs on slot 5 from position 256 of measure 1 to position 0 of measure 3, both ends
  // included: the entry at position 0 of measure 1 falls out, while those exactly on the two
  // limits count.
  const FCMusicRegion fromSecondEntry = Region(5, 5, 1, 256, 3, 0);
  EXPECT_EQ(layer.CountEntriesInRegion(fromSecondEntry), 2);
  EXPECT_EQ(layer.EntryInRegionAt(0, fromSecondEntry), layer.EntryAt(1));
  EXPECT_EQ(layer.EntryInRegionAt(1, fromSecondEntry), layer.EntryAt(2));
  // Indexes count within the region, so 2 is already past its two entries even though the layer
  // itself holds three.
  EXPECT_EQ(layer.EntryInRegionAt(2, fromSecondEntry), nullptr);
  EXPECT_EQ(layer.EntryInRegionAt(-1, fromSecondEntry), nullptr);
  EXPECT_EQ(layer.EntriesInRegion(fromSecondEntry),
            (std::vector<FCNoteEntry*>{layer.EntryAt(1), layer.EntryAt(2)}));

  // This region spans all three measures but lies on slot 6, so only the slot can keep the entries
  // out.
  const FCMusicRegion otherSlot = Region(6, 6, 1, 0, 3, 1024);
  EXPECT_EQ(layer.CountEntriesInRegion(otherSlot), 0);
  EXPECT_EQ(layer.EntryInRegionAt(0, otherSlot), nullptr);
  EXPECT_TRUE(layer.EntriesInRegion(otherSlot).empty());
}

TEST_F(LayerLoad, TheEntriesInsideARegionAskForTheSlotOfTheLayersStaffOnce) {
  FCNoteEntryLayer layer(1, 2, 1, 3);
  ASSERT_TRUE(layer.LoadFrames());
  // Taken after the load so that lookups made while loading do not count. Three entries are then
  // gathered with one further lookup, not one for each entry.
  const size_t before = StaffToSlotCalls();
  EXPECT_EQ(layer.EntriesInRegion(Region(5, 5, 1, 0, 3, 1024)).size(), 3u);
  EXPECT_EQ(StaffToSlotCalls(), before + 1);
}

}  // namespace
