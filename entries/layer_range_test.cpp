// The measure range of a layer: an end of -1 stands for the end of the
// host's current selection, an explicit end is kept as given (a remembered
// source passage may lie after the current selection), a start below 1 is 1,
// and an unusable range or staff loads nothing.
#include <gtest/gtest.h>

#include "entries/FCNoteEntryLayer.h"
#include "entries/testing/EntryLayerFixture.h"
#include "simhost/Region.h"

namespace {

// Staff 1 sits on slot 1.
class LayerRange : public EntryLayerFixture {
 protected:
  void SetUp() override {
    EntryLayerFixture::SetUp();
    doc().AddStaff(1);
  }

  // The host's selection: measures from to to on slot 1, or nothing selected
  // when to is 0.
  void SelectMeasures(int16_t from, int16_t to) {
    doc().SetSelection(to == 0 ? sim::Region{} : sim::Region::Slots(1, 1, from, to));
  }
};

struct EndCase {
  int16_t givenEnd;
  int16_t selectionEnd;
  int16_t expectedEnd;
};

TEST_F(LayerRange, EndMeasureMinusOneIsTheSelectionsEndAndAnExplicitEndIsKept) {
  const EndCase cases[] = {{-1, 8, 8}, {12, 8, 12}, {5, 8, 5}, {-1, 0, 0}, {3, 0, 3}};
  for (const EndCase& c : cases) {
    SelectMeasures(1, c.selectionEnd);
    const FCNoteEntryLayer layer(0, 1, 2, c.givenEnd);
    EXPECT_EQ(layer.EndMeasure(), c.expectedEnd)
        << "given " << c.givenEnd << ", selection ends at " << c.selectionEnd;
  }
}

TEST_F(LayerRange, AnExplicitRangeAfterTheSelectionLoadsEveryMeasure) {
  SelectMeasures(1, 4);
  doc().SetMeasureCount(12);
  for (uint16_t m = 9; m <= 12; ++m) doc().AppendChord({1, m, 0}, 256, {});
  FCNoteEntryLayer layer(0, 1, 9, 12);
  EXPECT_TRUE(layer.LoadFrames());
  EXPECT_EQ(layer.Count(), 4);
  ASSERT_EQ(Loads().size(), 4u);
  EXPECT_EQ(Loads().back().Arg("measure"), 12);
}

TEST_F(LayerRange, SelectionEndingAtZeroLeavesNothingToLoad) {
  SelectMeasures(0, 0);
  FCNoteEntryLayer layer(0, 1, 1, -1);
  EXPECT_FALSE(layer.LoadFrames());
  EXPECT_TRUE(Loads().empty());
}

TEST_F(LayerRange, StartBelowOneBecomesOne) {
  for (const int16_t start : {int16_t{0}, int16_t{-7}}) {
    const FCNoteEntryLayer layer(0, 1, start, 3);
    EXPECT_EQ(layer.StartMeasure(), 1);
  }
}

TEST_F(LayerRange, UnusableRangeOrStaffChangesNothingAndAsksTheHostForNoFrame) {
  doc().SetMeasureCount(3);
  doc().AppendChord({1, 3, 0}, 256, {});
  FCNoteEntryLayer startAfterEnd(0, 1, 4, 3);
  FCNoteEntryLayer noStaff(0, 0, 1, 3);
  FCNoteEntryLayer endBelowOne(0, 1, 1, -2);
  for (FCNoteEntryLayer* layer : {&startAfterEnd, &noStaff, &endBelowOne}) {
    EXPECT_FALSE(layer->LoadFrames());
    EXPECT_EQ(layer->FrameCount(), 0);
    EXPECT_EQ(layer->Count(), 0);
    EXPECT_FALSE(layer->SaveFrames());
  }
  EXPECT_TRUE(Loads().empty());
}

}  // namespace
