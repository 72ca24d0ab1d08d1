// Guards the region's entry test (inclusive bounds, positions only in the
// first and last measure, slots looked up in the start context), the
// comparison of two regions by the staves their slots name, and taking over
// the host's current selection.
#include <gtest/gtest.h>

#include <cstdint>

#include "score/FCMusicRegion.h"
#include "score/testing/TestRegion.h"
#include "simhost/Region.h"
#include "tests/unit/StrictHostFixture.h"

namespace {

// Staves 3, 1 and 7 sit in slots 1, 2 and 3 of context 0; staff 9 in slot 4;
// staff 11 has no slot. In context 1 the order is reversed.
class MusicRegion : public StrictHostFixture<> {
 protected:
  // The base set-up runs first because doc() is used right after it. The order of the list sets
  // the slots: context 1 reads it backwards, so staves 9, 7, 1 and 3 hold slots 1 to 4 there.
  void SetUp() override {
    StrictHostFixture::SetUp();
    for (uint16_t staff : {3, 1, 7, 9}) doc().AddStaff(staff);
  }

  // Takes each bound as slot, measure, position and reorders them for TestRegion, which wants both
  // slots first. Both slot contexts keep the region's defaults.
  static FCMusicRegion Region(int16_t startSlot, int16_t startMeasure, int32_t startPosition,
                              int16_t endSlot, int16_t endMeasure, int32_t endPosition) {
    return TestRegion(startSlot, endSlot, startMeasure, startPosition, endMeasure, endPosition);
  }
};

struct PlaceCase {
  int16_t measure;
  int16_t staff;
  int32_t position;
  bool inside;
};

TEST_F(MusicRegion, ContainsEntryWithinInclusiveBounds) {
  // Slots 1 to 3, from measure 2 at 256 to measure 4 at 768.
  const FCMusicRegion region = Region(1, 2, 256, 3, 4, 768);
  // Measure 3 lies strictly between the bounds, so even positions 100000 and -5 are inside.
  // Positions 255 and 769 each miss a limit by one. Staff 9 fails because its slot 4 is past end
  // slot 3.
  const PlaceCase cases[] = {
      {1, 3, 512, false},   {2, 3, 255, false}, {2, 3, 256, true},   {3, 3, 0, true},
      {3, 7, 100000, true}, {3, 1, -5, true},   {4, 7, 768, true},   {4, 7, 769, false},
      {5, 3, 0, false},     {3, 9, 512, false}, {3, 11, 512, false},
  };
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "measure " << c.measure << " staff " << c.staff << " position " << c.position);
    EXPECT_EQ(region.ContainsEntry({c.measure, c.staff, c.position}), c.inside);
  }
}

// With start and end in measure 3, an entry must pass both limits: 0 fails only the lower one and
// 1024 only the upper one.
TEST_F(MusicRegion, OneMeasureRegionAppliesBothPositionLimits) {
  const FCMusicRegion region = Region(1, 3, 256, 3, 3, 768);
  const PlaceCase cases[] = {
      {3, 3, 0, false},  {3, 3, 256, true},   {3, 3, 512, true},
      {3, 3, 768, true}, {3, 3, 1024, false},
  };
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(c.position);
    EXPECT_EQ(region.ContainsEntry({c.measure, c.staff, c.position}), c.inside);
  }
}

TEST_F(MusicRegion, SlotsCountInTheStartContextForBothBounds) {
  // Staff 1 is slot 2 in context 0 but slot 3 in context 1.
  FCMusicRegion region = Region(1, 1, 0, 2, 9, 0);
  // End slot 2 would name staff 7 if read in context 1. The region still ends at staff 1, since
  // the entry's slot comes from the start context for both comparisons.
  region.endSlotContext = 1;
  EXPECT_TRUE(region.ContainsEntry({5, 1, 0}));
  EXPECT_TRUE(region.ContainsEntry({5, 3, 0}));
  EXPECT_FALSE(region.ContainsEntry({5, 7, 0}));

  // Slots 1 and 2 now mean staves 9 and 7, so the results for staves 1 and 7 swap.
  region.startSlotContext = 1;
  EXPECT_FALSE(region.ContainsEntry({5, 1, 0}));
  EXPECT_FALSE(region.ContainsEntry({5, 3, 0}));
  EXPECT_TRUE(region.ContainsEntry({5, 7, 0}));
  EXPECT_TRUE(region.ContainsEntry({5, 9, 0}));
}

// A missing slot taken as the number 0 would fall within 0 to 3 or -2 to 3, so a range check alone
// would wrongly accept staff 11.
TEST_F(MusicRegion, StaffWithoutSlotIsOutsideEvenForLowStartSlots) {
  for (int16_t startSlot : {int16_t{0}, int16_t{-2}}) {
    SCOPED_TRACE(startSlot);
    const FCMusicRegion region = Region(startSlot, 1, 0, 3, 9, 0);
    EXPECT_FALSE(region.ContainsEntry({5, 11, 0}));
    EXPECT_TRUE(region.ContainsEntry({5, 3, 0}));
  }
}

TEST_F(MusicRegion, NewRegionHoldsNoEntry) {
  const FCMusicRegion region;
  EXPECT_EQ(region.StartMeasure(), 0);
  EXPECT_EQ(region.EndMeasure(), 0);
  EXPECT_FALSE(region.ContainsEntry({1, 3, 0}));
  EXPECT_FALSE(region.ContainsEntry({1, 11, 0}));
}

// Start slot -1 makes the range include 0, so a failed lookup that counted as slot 0 would show up
// as a wrong match.
TEST_F(MusicRegion, HostWithoutSlotLookupContainsNothing) {
  host().Faults().Lack("FX_InstToSlot");
  const FCMusicRegion region = Region(-1, 1, 0, 3, 9, 0);
  EXPECT_FALSE(region.ContainsEntry({5, 3, 0}));
}

TEST_F(MusicRegion, SameRegionWhenSlotsNameTheSameStaves) {
  const FCMusicRegion a = Region(1, 2, 256, 3, 4, 768);
  FCMusicRegion b = a;
  b.endSlotContext = 1;
  b.endSlot = 2;  // staff 7 in context 1
  EXPECT_TRUE(a.IsSameRegion(b));
  EXPECT_TRUE(b.IsSameRegion(a));

  // The slot number now equals a's end slot, 3, yet the regions differ because the staves are 1
  // and 7.
  b.endSlot = 3;  // staff 1 in context 1
  EXPECT_FALSE(a.IsSameRegion(b));
}

// Both ends still name staves 3 and 7, so only the start context differs. Unlike the end context,
// it is compared itself, as it decides how entries are looked up.
TEST_F(MusicRegion, OtherStartContextIsAnotherRegion) {
  const FCMusicRegion a = Region(1, 2, 256, 3, 4, 768);
  FCMusicRegion b = a;
  b.startSlotContext = 1;
  b.startSlot = 4;  // staff 3 in context 1
  b.endSlotContext = 1;
  b.endSlot = 2;  // staff 7 in context 1
  EXPECT_FALSE(a.IsSameRegion(b));
}

// Each copy differs from a in a single field, so no other difference can hide a comparison that is
// left out.
TEST_F(MusicRegion, SameRegionComparesMeasuresAndPositions) {
  const FCMusicRegion a = Region(1, 2, 256, 3, 4, 768);
  FCMusicRegion changed[4] = {a, a, a, a};
  changed[0].startMeasure = 1;
  changed[1].endMeasure = 5;
  changed[2].startPosition = 0;
  changed[3].endPosition = 1024;
  for (const FCMusicRegion& b : changed) EXPECT_FALSE(a.IsSameRegion(b));
}

TEST_F(MusicRegion, WithoutStaffLookupOnlyMeasuresAndPositionsCount) {
  host().Faults().Lack("FX_SlotToInst");
  const FCMusicRegion a = Region(1, 2, 256, 3, 4, 768);
  // Slots 2 and 4 name staves 1 and 9, not 3 and 7, which would make the regions differ if the
  // lookup worked. The start context still counts without it.
  FCMusicRegion b = Region(2, 2, 256, 4, 4, 768);
  EXPECT_TRUE(a.IsSameRegion(b));
  b.startSlotContext = 1;
  EXPECT_FALSE(a.IsSameRegion(b));
}

TEST_F(MusicRegion, SetFromCurrentSelectionCopiesTheThirdArea) {
  // The values all differ, so swapped fields would show. -4 checks the sign, 0xFFFE an unsigned
  // context and 0x12345678 a position wider than 16 bits.
  doc().SetSelection(sim::Region{1, 2, 3, -4, 0xFFFE, 6, 7, 0x12345678});

  FCMusicRegion region;
  EXPECT_TRUE(region.SetFromCurrentSelection());
  EXPECT_EQ(region.startSlotContext, 1);
  EXPECT_EQ(region.startSlot, 2);
  EXPECT_EQ(region.startMeasure, 3);
  EXPECT_EQ(region.startPosition, -4);
  EXPECT_EQ(region.endSlotContext, 0xFFFE);
  EXPECT_EQ(region.endSlot, 6);
  EXPECT_EQ(region.endMeasure, 7);
  EXPECT_EQ(region.endPosition, 0x12345678);
}

TEST_F(MusicRegion, SelectionFromHostWithoutTheFunctionIsAllZero) {
  host().Faults().Lack("FX_GetCurERegions");
  // Starts with every field nonzero, so the zeros below prove that the call overwrote them; it
  // still returns true.
  FCMusicRegion region = Region(1, 2, 256, 3, 4, 768);
  region.startSlotContext = 1;
  region.endSlotContext = 1;
  EXPECT_TRUE(region.SetFromCurrentSelection());
  EXPECT_EQ(region.startSlotContext, 0);
  EXPECT_EQ(region.startSlot, 0);
  EXPECT_EQ(region.startMeasure, 0);
  EXPECT_EQ(region.startPosition, 0);
  EXPECT_EQ(region.endSlotContext, 0);
  EXPECT_EQ(region.endSlot, 0);
  EXPECT_EQ(region.endMeasure, 0);
  EXPECT_EQ(region.endPosition, 0);
}

}  // namespace
