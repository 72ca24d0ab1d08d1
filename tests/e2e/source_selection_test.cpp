// Guards SET SOURCE through the entry point: a one-slot selection is taken
// silently and enables the pattern commands; any other selection, or none,
// is refused with the source alert, disables them, and leaves the pattern
// commands doing nothing at all.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/e2e/PluginFixture.h"

namespace {

// SET SOURCE with a two-staff passage that DIFFERENCES would change.
class SourceSelectionTest : public PluginFixture {
 protected:
  void SetUp() override {
    PluginFixture::SetUp();
    score().Write(Score::Cell(1, 1, 0), {"C4 E4"});
    score().Write(Score::Cell(2, 2, 0), {"C4"});
  }

  // DIFFERENCES from slot 1 would turn slot 2's {C} into {E}.
  void ExpectPatternCommandsDoNothing() {
    host().Log().Clear();
    for (const int16_t command : {kDifferences, kMerge, kUnisons}) {
      EXPECT_EQ(Run(command, Score::Slot(2, 2, 2)), 0) << command;
    }
    EXPECT_EQ(Calls("FX_LoadTGF"), 0u);
    EXPECT_EQ(Calls("FX_SaveTGF"), 0u);
    EXPECT_EQ(score().Passage(Score::Cell(2, 2, 0)), "C4");
  }

  void ExpectMenuStatus(int32_t status) {
    for (const int16_t command : {kDifferences, kMerge, kUnisons}) {
      EXPECT_EQ(entry().getMenuStatus(command), status) << command;
    }
    EXPECT_EQ(entry().getMenuStatus(kSetSource), 1);
  }
};

TEST_F(SourceSelectionTest, OneSlotIsAcceptedSilently) {
  EXPECT_EQ(SetSource(Score::Slot(3, 1, 1)), 0);
  EXPECT_TRUE(Alerts().empty());
  ExpectMenuStatus(1);
}

TEST_F(SourceSelectionTest, AcceptedSourceDrivesThePatternCommands) {
  ASSERT_EQ(SetSource(Score::Slot(1, 1, 1)), 0);
  EXPECT_EQ(Run(kDifferences, Score::Slot(2, 2, 2)), 1);
  EXPECT_EQ(score().Passage(Score::Cell(2, 2, 0)), "E4");
}

// A selection SET SOURCE must refuse.
struct Refused {
  const char* what;
  sim::Region region;
};

void PrintTo(const Refused& c, std::ostream* os) { *os << c.what; }

// Each refused selection, after an accepted one.
class RefusedSourceTest : public SourceSelectionTest,
                          public ::testing::WithParamInterface<Refused> {};

TEST_P(RefusedSourceTest, IsAlertedAndDisablesThePatternCommands) {
  ASSERT_EQ(SetSource(Score::Slot(1, 1, 1)), 0);
  ASSERT_TRUE(Alerts().empty());
  EXPECT_EQ(SetSource(GetParam().region), 0);
  ExpectOnlyAlert(kSourceSetText, kSourceSetTitle);
  ExpectMenuStatus(0);
  ExpectPatternCommandsDoNothing();
  EXPECT_EQ(Alerts().size(), 1u) << "a pattern command without a source alerts nothing";
}

INSTANTIATE_TEST_SUITE_P(Selections, RefusedSourceTest,
                         ::testing::Values(Refused{"slots 2 to 4", sim::Region::Slots(2, 4, 1, 1)},
                                           Refused{"slots 3 to 2", sim::Region::Slots(3, 2, 1, 1)},
                                           Refused{"slots 1 to 2", sim::Region::Slots(1, 2, 1, 4)}),
                         [](const auto& info) {
                           std::string name = info.param.what;
                           for (char& c : name) c = c == ' ' ? '_' : c;
                           return name;
                         });

TEST_F(SourceSelectionTest, NoRegionRecordIsRefusedLikeABadSelection) {
  ASSERT_EQ(SetSource(Score::Slot(1, 1, 1)), 0);
  EXPECT_EQ(InvokeWithoutRecord(kSetSource), 0);
  ExpectOnlyAlert(kSourceSetText, kSourceSetTitle);
  ExpectMenuStatus(0);
  ExpectPatternCommandsDoNothing();
}

}  // namespace
