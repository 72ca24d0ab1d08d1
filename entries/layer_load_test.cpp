// Loading a layer: one frame per measure from the staff's slot, entries in
// score order linked across measures, hidden layers loading nothing, and a
// missing frame releasing every frame loaded before it exactly once.
#include <gtest/gtest.h>

#include <vector>

#include "entries/EntryHostFixture.h"
#include "entries/FCNote.h"
#include "entries/FCNoteEntry.h"
#include "entries/FCNoteEntryLayer.h"

namespace {

using Host = FakeEntryHost;

class LayerLoad : public EntryHostFixture {
 protected:
  // Staff 2 sits on slot 5; its layer 1 has two entries in measure 1, none
  // in measure 2 and one in measure 3.
  void SetUp() override {
    EntryHostFixture::SetUp();
    fake.SetSlotOfStaff(2, 5);
    fake.SetFrame(5, 1, 1, {Host::Entry(256, 0, {{1, 0, 1}, {3, 0, 2}}), Host::Rest(512, 256)});
    fake.SetFrame(5, 2, 1, {});
    fake.SetFrame(5, 3, 1, {Host::Entry(1024, 0, {{5, 0, 1}})});
  }
};

TEST_F(LayerLoad, LoadsEachMeasureFromTheStaffsSlotWithTheLoadFlagSet) {
  FCNoteEntryLayer layer(1, 2, 1, 3);
  ASSERT_TRUE(layer.LoadFrames());
  ASSERT_EQ(fake.Loads().size(), 3u);
  for (uint16_t m = 1; m <= 3; ++m) {
    const Host::Load& load = fake.Loads()[m - 1];
    EXPECT_EQ(load.slotContext, 0);
    EXPECT_EQ(load.slot, 5);
    EXPECT_EQ(load.measure, m);
    EXPECT_EQ(load.layer, 1);
    EXPECT_EQ(load.loadFlag, 1);
  }
  EXPECT_EQ(layer.FrameCount(), 3);
}

TEST_F(LayerLoad, EntriesFollowScoreOrderAndAreLinkedAcrossMeasures) {
  FCNoteEntryLayer layer(1, 2, 1, 3);
  ASSERT_TRUE(layer.LoadFrames());
  ASSERT_EQ(layer.Count(), 3);
  const std::vector<int16_t> measures = {1, 1, 3};
  for (int32_t i = 0; i < 3; ++i) {
    const FCNoteEntry* entry = layer.EntryAt(i);
    EXPECT_EQ(entry->Measure(), measures[static_cast<size_t>(i)]);
    EXPECT_EQ(entry->Staff(), 2);
    EXPECT_EQ(entry->Previous(), layer.EntryAt(i - 1));
    EXPECT_EQ(entry->Next(), layer.EntryAt(i + 1));
  }
  EXPECT_EQ(layer.EntryAt(0)->Frame(), layer.FrameAt(0));
  EXPECT_EQ(layer.EntryAt(1)->Record(), host::FrameEntry(layer.FrameAt(0), 1));
  EXPECT_EQ(layer.EntryAt(2)->Frame(), layer.FrameAt(2));
  EXPECT_EQ(layer.EntryAt(0)->Count(), 2);
  EXPECT_EQ(layer.EntryAt(0)->NoteAt(1)->Record(), host::EntryNote(layer.EntryAt(0)->Record(), 1));
  EXPECT_EQ(layer.EntryAt(1)->Count(), 0);
}

TEST_F(LayerLoad, AHiddenLayerLoadsNoFramesAndSavesNothing) {
  fake.HideLayer(1);
  FCNoteEntryLayer layer(1, 2, 1, 3);
  EXPECT_TRUE(layer.LoadFrames());
  EXPECT_EQ(layer.Count(), 0);
  EXPECT_EQ(layer.FrameCount(), 3);
  EXPECT_TRUE(fake.Loads().empty());
  EXPECT_TRUE(layer.SaveFrames());
  EXPECT_TRUE(fake.Saves().empty());
}

TEST_F(LayerLoad, AHiddenLayerLoadsWhenHiddenLayersAreNotSkipped) {
  fake.HideLayer(1);
  FCNoteEntryLayer layer(1, 2, 1, 3);
  layer.skipHiddenLayer = false;
  EXPECT_TRUE(layer.LoadFrames());
  EXPECT_EQ(layer.Count(), 3);
}

TEST_F(LayerLoad, AMissingFrameReleasesEveryEarlierFrameOnce) {
  fake.SetFrame(5, 5, 1, {Host::Rest(256, 0)});
  FCNoteEntryLayer layer(1, 2, 1, 5);
  EXPECT_FALSE(layer.LoadFrames());
  EXPECT_EQ(layer.Count(), 0);
  EXPECT_EQ(layer.FrameCount(), 0);
  EXPECT_EQ(fake.Frees(), 3);
  EXPECT_EQ(fake.Loads().size(), 4u) << "nothing is loaded after the missing measure";
  EXPECT_FALSE(layer.SaveFrames());
}

TEST_F(LayerLoad, WithoutRequiredFramesAMissingMeasureIsSkipped) {
  FCNoteEntryLayer layer(1, 2, 1, 4);
  layer.requireFrames = false;
  EXPECT_TRUE(layer.LoadFrames());
  EXPECT_EQ(layer.Count(), 3);
  EXPECT_EQ(layer.FrameAt(3), nullptr);
  EXPECT_EQ(fake.Loads().back().loadFlag, 0);
}

TEST_F(LayerLoad, LoadingAgainReleasesTheEarlierLoadFirst) {
  FCNoteEntryLayer layer(1, 2, 1, 3);
  ASSERT_TRUE(layer.LoadFrames());
  ASSERT_TRUE(layer.LoadFrames());
  EXPECT_EQ(fake.Frees(), 3);
  EXPECT_EQ(layer.Count(), 3);
  EXPECT_EQ(fake.LiveFrames(), 3);
}

TEST_F(LayerLoad, CountsAndPicksTheEntriesInsideARegion) {
  FCNoteEntryLayer layer(1, 2, 1, 3);
  ASSERT_TRUE(layer.LoadFrames());
  const FCMusicRegion fromSecondEntry = Region(5, 5, 1, 256, 3, 0);
  EXPECT_EQ(layer.CountEntriesInRegion(fromSecondEntry), 2);
  EXPECT_EQ(layer.EntryInRegionAt(0, fromSecondEntry), layer.EntryAt(1));
  EXPECT_EQ(layer.EntryInRegionAt(1, fromSecondEntry), layer.EntryAt(2));
  EXPECT_EQ(layer.EntryInRegionAt(2, fromSecondEntry), nullptr);
  EXPECT_EQ(layer.EntryInRegionAt(-1, fromSecondEntry), nullptr);
  EXPECT_EQ(layer.EntriesInRegion(fromSecondEntry),
            (std::vector<FCNoteEntry*>{layer.EntryAt(1), layer.EntryAt(2)}));

  const FCMusicRegion otherSlot = Region(6, 6, 1, 0, 3, 1024);
  EXPECT_EQ(layer.CountEntriesInRegion(otherSlot), 0);
  EXPECT_EQ(layer.EntryInRegionAt(0, otherSlot), nullptr);
  EXPECT_TRUE(layer.EntriesInRegion(otherSlot).empty());
}

TEST_F(LayerLoad, TheEntriesInsideARegionAskForTheSlotOfTheLayersStaffOnce) {
  FCNoteEntryLayer layer(1, 2, 1, 3);
  ASSERT_TRUE(layer.LoadFrames());
  const int before = fake.StaffToSlotCalls();
  EXPECT_EQ(layer.EntriesInRegion(Region(5, 5, 1, 0, 3, 1024)).size(), 3u);
  EXPECT_EQ(fake.StaffToSlotCalls(), before + 1);
}

}  // namespace
