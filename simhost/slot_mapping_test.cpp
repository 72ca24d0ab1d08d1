// Guards the score-wide queries: slots and staves in both slot contexts, the
// current selection and the bounds of the areas it is written to, layers,
// and the alerts the host records.
#include <gtest/gtest.h>

#include <cstring>

#include "simhost/testing/SimHostFixture.h"

namespace sim {
namespace {

class SlotMappingTest : public SimHostFixture {
 protected:
  void SetUp() override {
    SimHostFixture::SetUp();
    BuildDocument();
  }
};

TEST_F(SlotMappingTest, SlotsAndStavesInBothContexts) {
  // The second context lists the staves in reverse: 3, 1, 7 becomes 7, 1, 3. Slot 2 is staff 1 in
  // both, so the outer slots are the ones that tell the contexts apart.
  struct Case {
    uint16_t slotContext, slot, staff;
  } cases[] = {
      {0, 1, 3}, {0, 2, 1}, {0, 3, 7}, {1, 1, 7}, {1, 2, 1}, {1, 3, 3},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FX_SlotToInst(c.slot, c.slotContext, kFrameworkVersion), c.staff)
        << "slot " << c.slot << " context " << c.slotContext;
    EXPECT_EQ(FX_InstToSlot(c.staff, c.slotContext, kFrameworkVersion), c.slot)
        << "staff " << c.staff << " context " << c.slotContext;
  }
  // Whatever cannot be mapped gives 0: slot 0, slot 4 of three, the unknown context 2, and staff
  // 2, which is not in the score.
  EXPECT_EQ(FX_SlotToInst(0, 0, kFrameworkVersion), 0);
  EXPECT_EQ(FX_SlotToInst(4, 1, kFrameworkVersion), 0);
  EXPECT_EQ(FX_SlotToInst(1, 2, kFrameworkVersion), 0);
  EXPECT_EQ(FX_InstToSlot(2, 0, kFrameworkVersion), 0);
  EXPECT_EQ(FX_InstToSlot(3, 2, kFrameworkVersion), 0);
}

TEST_F(SlotMappingTest, FrameOfAReversedSlotIsThatStaffsCell) {
  // Read in context 0, slot 3 would be staff 7, so a mixed-up context would load another staff's
  // cell.
  void* frame = Load(3, 1, 0, Document::kReversedContext);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(rec::U16(frame, hostabi::entry_frame::kSlotContext), 1);
  EXPECT_EQ(rec::U16(frame, hostabi::entry_frame::kSlot), 3);
  EXPECT_EQ(EntryCount(frame), 3) << "slot 3 of context 1 is staff 3";
  FX_FreeTGF(frame, kFrameworkVersion);
}

TEST_F(SlotMappingTest, SelectionFillsTheThirdAreaWithinTheAreasBounds) {
  const Region selection{0, 2, 1, 256, 1, 3, 4, 1024};
  doc().SetSelection(selection);
  uint8_t areas[3][40];
  // The filler shows any write past an area's own size, since each buffer byte beyond it must
  // still be 0xEE afterwards.
  std::memset(areas, 0xEE, sizeof areas);
  FX_GetCurERegions(areas[0], areas[1], areas[2], kFrameworkVersion);
  const size_t sizes[3] = {hostabi::kCurrentRegionArea1, hostabi::kCurrentRegionArea2,
                           hostabi::kCurrentRegionArea3};
  for (int a = 0; a < 3; ++a) {
    for (size_t i = sizes[a]; i < sizeof areas[a]; ++i) {
      EXPECT_EQ(areas[a][i], 0xEE) << "area " << a << " byte " << i;
    }
  }
  uint8_t expected[hostabi::region_record::kSize];
  selection.WriteTo(expected);
  EXPECT_EQ(std::memcmp(areas[2], expected, sizeof expected), 0);
  // Null areas must be accepted; the test passes here if the call simply returns.
  FX_GetCurERegions(nullptr, nullptr, nullptr, kFrameworkVersion);
}

TEST_F(SlotMappingTest, LayersShownAndCounted) {
  EXPECT_EQ(FX_GetMaxLayers(kFrameworkVersion), 4);
  // Layers count from 0, so with four of them layer 4 is already out of range and reported as not
  // shown.
  doc().SetLayerShown(2, false);
  EXPECT_EQ(FX_GetShowLayer(0, kFrameworkVersion), 1);
  EXPECT_EQ(FX_GetShowLayer(2, kFrameworkVersion), 0);
  EXPECT_EQ(FX_GetShowLayer(4, kFrameworkVersion), 0);
  doc().SetMaxLayers(2);
  EXPECT_EQ(FX_GetMaxLayers(kFrameworkVersion), 2);
  EXPECT_EQ(FX_GetShowLayer(1, kFrameworkVersion), 1);
  // With the maximum lowered to 2, only layers 0 and 1 are left, and loading layer 2 gives no
  // frame.
  EXPECT_EQ(Load(1, 1, 2), nullptr);
}

TEST_F(SlotMappingTest, AlertsAreRecordedInUtf8AndPassedToTheListener) {
  int heard = 0;
  host().Alerts().SetListener([&](const Alert&) { ++heard; });
  int owner = 0;
  // The last character is a surrogate pair in UTF-16 and must become one four-byte UTF-8 sequence,
  // not two separate ones. The accented letter becomes two bytes.
  MessageBoxW(&owner, u"Caf\u00e9 \U0001D11E", u"Source Set Error", 0x10);
  MessageBoxW(nullptr, u"no title", nullptr, 0x10);
  // The listener holds a reference to the local heard, so it has to be taken off before the test
  // returns.
  host().Alerts().SetListener(nullptr);
  const auto& alerts = host().Alerts().Alerts();
  ASSERT_EQ(alerts.size(), 2u);
  EXPECT_EQ(alerts[0].owner, &owner);
  EXPECT_EQ(alerts[0].text, "Caf\xC3\xA9 \xF0\x9D\x84\x9E");
  EXPECT_EQ(alerts[0].title, "Source Set Error");
  EXPECT_EQ(alerts[0].type, 0x10u);
  EXPECT_EQ(alerts[1].title, "");
  EXPECT_EQ(heard, 2);
  EXPECT_EQ(host().Log().Count("MessageBoxW"), 2u);
}

TEST_F(SlotMappingTest, ResetGivesAnEmptyHost) {
  // This frame is deliberately left unfreed, so that Reset has a handed-out frame to forget;
  // HandedOut must be 0 afterwards.
  ASSERT_NE(Load(1, 1), nullptr);
  host().SetVersion(0x12000000);
  host().Reset();
  EXPECT_EQ(host().Version(), Host::kDefaultVersion);
  EXPECT_TRUE(doc().ScoreOrder().empty());
  EXPECT_EQ(host().Frames().HandedOut(), 0u);
  EXPECT_EQ(host().Log().Calls().size(), 0u);
  // The same load that worked at the start now gives null, as the emptied document has no staff in
  // slot 1.
  EXPECT_EQ(Load(1, 1), nullptr);
}

}  // namespace
}  // namespace sim
