// The measure range of a layer: an end of -1 stands for the end of the
// host's current selection, an explicit end is kept as given (a remembered
// source passage may lie after the current selection), a start below 1 is 1,
// and an unusable range or staff loads nothing.
#include <gtest/gtest.h>

#include "entries/EntryHostFixture.h"
#include "entries/FCNoteEntryLayer.h"

namespace {

class LayerRange : public EntryHostFixture {};

struct EndCase {
  int16_t givenEnd;
  int16_t selectionEnd;
  int16_t expectedEnd;
};

TEST_F(LayerRange, EndMeasureMinusOneIsTheSelectionsEndAndAnExplicitEndIsKept) {
  const EndCase cases[] = {{-1, 8, 8}, {12, 8, 12}, {5, 8, 5}, {-1, 0, 0}, {3, 0, 3}};
  for (const EndCase& c : cases) {
    fake.SetSelectionMeasures(1, c.selectionEnd);
    const FCNoteEntryLayer layer(0, 1, 2, c.givenEnd);
    EXPECT_EQ(layer.EndMeasure(), c.expectedEnd)
        << "given " << c.givenEnd << ", selection ends at " << c.selectionEnd;
  }
}

TEST_F(LayerRange, AnExplicitRangeAfterTheSelectionLoadsEveryMeasure) {
  fake.SetSelectionMeasures(1, 4);
  for (int16_t m = 9; m <= 12; ++m) fake.SetFrame(1, m, 0, {FakeEntryHost::Rest(256, 0)});
  FCNoteEntryLayer layer(0, 1, 9, 12);
  EXPECT_TRUE(layer.LoadFrames());
  EXPECT_EQ(layer.Count(), 4);
  ASSERT_EQ(fake.Loads().size(), 4u);
  EXPECT_EQ(fake.Loads().back().measure, 12);
}

TEST_F(LayerRange, SelectionEndingAtZeroLeavesNothingToLoad) {
  fake.SetSelectionMeasures(0, 0);
  FCNoteEntryLayer layer(0, 1, 1, -1);
  EXPECT_FALSE(layer.LoadFrames());
  EXPECT_TRUE(fake.Loads().empty());
}

TEST_F(LayerRange, StartBelowOneBecomesOne) {
  for (const int16_t start : {int16_t{0}, int16_t{-7}}) {
    const FCNoteEntryLayer layer(0, 1, start, 3);
    EXPECT_EQ(layer.StartMeasure(), 1);
  }
}

TEST_F(LayerRange, UnusableRangeOrStaffChangesNothingAndAsksTheHostForNoFrame) {
  fake.SetFrame(1, 3, 0, {FakeEntryHost::Rest(256, 0)});
  FCNoteEntryLayer startAfterEnd(0, 1, 4, 3);
  FCNoteEntryLayer noStaff(0, 0, 1, 3);
  FCNoteEntryLayer endBelowOne(0, 1, 1, -2);
  for (FCNoteEntryLayer* layer : {&startAfterEnd, &noStaff, &endBelowOne}) {
    EXPECT_FALSE(layer->LoadFrames());
    EXPECT_EQ(layer->FrameCount(), 0);
    EXPECT_EQ(layer->Count(), 0);
    EXPECT_FALSE(layer->SaveFrames());
  }
  EXPECT_TRUE(fake.Loads().empty());
}

}  // namespace
