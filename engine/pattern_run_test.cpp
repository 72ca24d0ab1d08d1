// The run of a pattern command over layers and destination staves: which
// destination layers are examined, which match the source's rhythm and are
// rewritten and saved, that the source passage is never its own destination,
// and the message when nothing matched.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Beat.h"
#include "engine/PatternRun.h"
#include "entries/EntryHostFixture.h"

namespace {

using Pitches = std::vector<std::vector<int16_t>>;

constexpr int16_t C = 60, E = 64, G = 67;
constexpr int16_t kRest = -1;
const std::string kNoMatch =
    "No destination layers were found that matched the source layer(s) rhytmically.";

class PatternRun : public EntryHostFixture {
 protected:
  bool Run(const FCMusicRegion& source, const FCMusicRegion& destination,
           PatternOperation op = PatternOperation::Merge) {
    message.clear();
    return ApplyPattern(source, destination, message, op);
  }

  // Number of frame loads for one slot and layer.
  size_t LoadsOf(uint16_t slot, uint16_t layer) const {
    size_t count = 0;
    for (const FakeEntryHost::Load& load : fake.Loads()) {
      if (load.slot == slot && load.layer == layer) ++count;
    }
    return count;
  }

  std::string message;
};

TEST_F(PatternRun, TheSourcePassageIsNeverItsOwnDestination) {
  PutBeats(fake, 1, 1, 0, {{256, C}, {512, E}});
  const FCMusicRegion passage = Region(1, 1, 1, 0, 1, 1024);
  EXPECT_TRUE(Run(passage, passage));
  EXPECT_TRUE(fake.Saves().empty());
  EXPECT_EQ(LoadsOf(1, 0), 1u) << "only the source layer was loaded";
  EXPECT_TRUE(message.empty());
}

TEST_F(PatternRun, ADestinationTouchingTheSourceOnItsStaffIsSkipped) {
  PutBeats(fake, 1, 1, 0, {{256, C}, {256, E}, {256, C}, {256, E}});
  EXPECT_TRUE(Run(Region(1, 1, 1, 0, 1, 256), Region(1, 1, 1, 256, 1, 512)));
  EXPECT_TRUE(fake.Saves().empty());
}

TEST_F(PatternRun, ALaterPassageOnTheSourceStaffIsProcessed) {
  PutBeats(fake, 1, 1, 0, {{256, C}, {512, E}});
  PutBeats(fake, 1, 3, 0, {{256, G}, {512, G}});
  EXPECT_TRUE(Run(Region(1, 1, 1, 0, 1, 1024), Region(1, 1, 3, 0, 3, 1024)));
  ASSERT_EQ(fake.Saves().size(), 1u);
  EXPECT_EQ(PitchesOf(fake.Saves()[0].entries), (Pitches{{G, C}, {G, E}}));
}

TEST_F(PatternRun, OnlyTheMatchingLayerOfTheMatchingStaffIsRewritten) {
  PutBeats(fake, 1, 1, 0, {{256, E}, {512, G}});
  PutBeats(fake, 1, 1, 1, {{1024, C}});
  PutBeats(fake, 2, 1, 0, {{256, C}});
  PutBeats(fake, 3, 1, 0, {{256, C}, {512, C}});
  PutBeats(fake, 4, 1, 0, {{512, C}, {256, C}});
  for (uint16_t slot = 2; slot <= 4; ++slot) PutBeats(fake, slot, 1, 1, {{512, C}});

  EXPECT_TRUE(Run(Region(1, 1, 1, 0, 1, 1024), Region(2, 4, 1, 0, 1, 1024)));
  ASSERT_EQ(fake.Saves().size(), 1u);
  EXPECT_EQ(fake.Saves()[0].slot, 3);
  EXPECT_EQ(fake.Saves()[0].layer, 0);
  EXPECT_EQ(PitchesOf(fake.Document(3, 1, 0)), (Pitches{{C, E}, {C, G}}));
  EXPECT_EQ(PitchesOf(fake.Document(1, 1, 0)), (Pitches{{E}, {G}})) << "the source is only read";
  EXPECT_TRUE(message.empty());
}

TEST_F(PatternRun, NoMatchingLayerAnywhereFailsWithTheMessage) {
  PutBeats(fake, 1, 1, 0, {{256, E}, {512, G}});
  PutBeats(fake, 2, 1, 0, {{256, C}});
  EXPECT_FALSE(Run(Region(1, 1, 1, 0, 1, 1024), Region(2, 2, 1, 0, 1, 1024)));
  EXPECT_EQ(message, kNoMatch);
  EXPECT_EQ(message.size(), 78u);
  EXPECT_TRUE(fake.Saves().empty());
}

TEST_F(PatternRun, ASourceWithoutEntriesExaminesNothing) {
  fake.SetSelectionMeasures(1, 4);
  PutBeats(fake, 2, 1, 0, {{256, C}});
  EXPECT_TRUE(Run(Region(1, 1, 1, 0, 1, 1024), Region(2, 2, 1, 0, 1, 1024)));
  EXPECT_EQ(LoadsOf(2, 0), 0u);
  EXPECT_TRUE(message.empty());
}

TEST_F(PatternRun, AHiddenSourceLayerExaminesNothing) {
  fake.HideLayer(0);
  PutBeats(fake, 1, 1, 0, {{256, E}});
  PutBeats(fake, 2, 1, 0, {{512, C}});
  EXPECT_TRUE(Run(Region(1, 1, 1, 0, 1, 1024), Region(2, 2, 1, 0, 1, 1024)));
  EXPECT_TRUE(fake.Saves().empty());
}

TEST_F(PatternRun, WithoutStaffLookupNothingIsLoadedOrChanged) {
  fake.Lacks("FX_SlotToInst");
  PutBeats(fake, 1, 1, 0, {{256, E}});
  PutBeats(fake, 2, 1, 0, {{512, C}});
  EXPECT_TRUE(Run(Region(1, 1, 1, 0, 1, 1024), Region(2, 2, 1, 0, 1, 1024)));
  EXPECT_TRUE(fake.Loads().empty());
}

TEST_F(PatternRun, NoEntriesInsideEitherRegionStillMatchAndSave) {
  PutBeats(fake, 1, 1, 0, {{256, E}, {512, G}});
  PutBeats(fake, 2, 1, 0, {{256, C}});
  EXPECT_TRUE(Run(Region(1, 1, 1, 2000, 1, 3000), Region(2, 2, 1, 2000, 1, 3000)));
  ASSERT_EQ(fake.Saves().size(), 1u);
  EXPECT_EQ(PitchesOf(fake.Saves()[0].entries), (Pitches{{C}}));
}

TEST_F(PatternRun, ARestAgainstANoteOfTheSameDurationMatches) {
  PutBeats(fake, 1, 1, 0, {{256, kRest}});
  PutBeats(fake, 2, 1, 0, {{256, C}});
  EXPECT_TRUE(
      Run(Region(1, 1, 1, 0, 1, 1024), Region(2, 2, 1, 0, 1, 1024), PatternOperation::Unisons));
  ASSERT_EQ(fake.Saves().size(), 1u);
  EXPECT_EQ(PitchesOf(fake.Saves()[0].entries), (Pitches{{}}));
}

TEST_F(PatternRun, ASourceAfterTheCurrentSelectionIsLoadedWhole) {
  fake.SetSelectionMeasures(1, 4);
  for (int16_t m = 9; m <= 12; ++m) PutBeats(fake, 1, m, 0, {{1024, E}});
  for (int16_t m = 1; m <= 4; ++m) PutBeats(fake, 2, m, 0, {{1024, C}});
  EXPECT_TRUE(Run(Region(1, 1, 9, 0, 12, 1024), Region(2, 2, 1, 0, 4, 1024)));
  ASSERT_EQ(fake.Saves().size(), 4u);
  for (int16_t m = 1; m <= 4; ++m) {
    EXPECT_EQ(PitchesOf(fake.Document(2, m, 0)), (Pitches{{C, E}})) << "measure " << m;
  }
}

TEST_F(PatternRun, EveryLayerTheHostCountsIsWalked) {
  fake.SetMaxLayers(6);
  PutBeats(fake, 1, 1, 5, {{256, E}});
  PutBeats(fake, 2, 1, 5, {{256, C}});
  EXPECT_TRUE(Run(Region(1, 1, 1, 0, 1, 1024), Region(2, 2, 1, 0, 1, 1024)));
  ASSERT_EQ(fake.Saves().size(), 1u);
  EXPECT_EQ(fake.Saves()[0].layer, 5);
}

}  // namespace
