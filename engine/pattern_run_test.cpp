// The run of a pattern command over layers and destination staves: which
// destination layers are examined, which match the source's rhythm and are
// rewritten and saved, that the source passage is never its own destination,
// and the message when nothing matched.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/PatternRun.h"
#include "engine/testing/EngineHostFixture.h"

namespace {

using Names = std::vector<std::string>;

const char* const C = "C4";
const char* const E = "E4";
const char* const G = "G4";
const char* const kRest = nullptr;
// This must equal the command's message to the character, spelling included; the test that expects
// it also checks its length of 78.
const std::string kNoMatch =
    "No destination layers were found that matched the source layer(s) rhytmically.";

// Four staves in slots 1 to 4, twelve measures.
class PatternRun : public EngineHostFixture<> {
 protected:
  void SetUp() override {
    EngineHostFixture::SetUp();
    LayScore(4, 12);
  }

  bool Run(const FCMusicRegion& source, const FCMusicRegion& destination,
           PatternOperation op = PatternOperation::Merge) {
    // The message outlives a run in the fixture, so it is emptied here and a test that expects it
    // empty or filled sees only what its own run wrote.
    message.clear();
    return ApplyPattern(source, destination, message, op);
  }

  // Number of frame loads for one slot and layer.
  size_t LoadsOf(uint16_t slot, uint16_t layer) {
    size_t count = 0;
    for (const sim::Call& load : host().Log().Of("FX_LoadTGF")) {
      if (load.Arg("slot") == slot && load.Arg("layer") == layer) ++count;
    }
    return count;
  }

  std::string message;
};

// The single load of staff 1, layer 0 is the one for the source. A destination that is the source
// passage is passed over before its layer is loaded, and this counts as success, not as a missing
// match.
TEST_F(PatternRun, TheSourcePassageIsNeverItsOwnDestination) {
  PutBeats({1, 1, 0}, {{256, C}, {512, E}});
  const FCMusicRegion passage = Region(1, 1, 1, 0, 1, 1024);
  EXPECT_TRUE(Run(passage, passage));
  EXPECT_TRUE(Saves().empty());
  EXPECT_EQ(LoadsOf(1, 0), 1u) << "only the source layer was loaded";
  EXPECT_TRUE(message.empty());
}

// The source ends at 256 and the destination starts there. Both ends of a region are inclusive, so
// the entry at 256 would belong to both passages; sharing that one position is enough for the
// staff to be skipped.
TEST_F(PatternRun, ADestinationTouchingTheSourceOnItsStaffIsSkipped) {
  PutBeats({1, 1, 0}, {{256, C}, {256, E}, {256, C}, {256, E}});
  EXPECT_TRUE(Run(Region(1, 1, 1, 0, 1, 256), Region(1, 1, 1, 256, 1, 512)));
  EXPECT_TRUE(Saves().empty());
}

// Sharing the staff is no reason to skip: measure 3 lies clear of the source in measure 1. Merge
// appends the source's pitch after the destination's own, hence "G4 C4".
TEST_F(PatternRun, ALaterPassageOnTheSourceStaffIsProcessed) {
  PutBeats({1, 1, 0}, {{256, C}, {512, E}});
  PutBeats({1, 3, 0}, {{256, G}, {512, G}});
  EXPECT_TRUE(Run(Region(1, 1, 1, 0, 1, 1024), Region(1, 1, 3, 0, 3, 1024)));
  ASSERT_EQ(Saves().size(), 1u);
  EXPECT_EQ(NamesAt({1, 3, 0}), (Names{"G4 C4", "G4 E4"}));
}

// Layers are compared with the source layer of the same number. In layer 0 the source has
// durations 256, 512: staff 2 has one entry too few, staff 4 has them in the other order, and
// staff 3 matches. In layer 1 a 512 stands against the source's 1024 on every staff. One match is
// enough for success and an empty message.
TEST_F(PatternRun, OnlyTheMatchingLayerOfTheMatchingStaffIsRewritten) {
  PutBeats({1, 1, 0}, {{256, E}, {512, G}});
  PutBeats({1, 1, 1}, {{1024, C}});
  PutBeats({2, 1, 0}, {{256, C}});
  PutBeats({3, 1, 0}, {{256, C}, {512, C}});
  PutBeats({4, 1, 0}, {{512, C}, {256, C}});
  for (uint16_t staff = 2; staff <= 4; ++staff) PutBeats({staff, 1, 1}, {{512, C}});

  EXPECT_TRUE(Run(Region(1, 1, 1, 0, 1, 1024), Region(2, 4, 1, 0, 1, 1024)));
  ASSERT_EQ(Saves().size(), 1u);
  EXPECT_EQ(Saves()[0].cell, (sim::CellAddress{3, 1, 0}));
  EXPECT_EQ(NamesAt({3, 1, 0}), (Names{"C4 E4", "C4 G4"}));
  EXPECT_EQ(NamesAt({1, 1, 0}), (Names{"E4", "G4"})) << "the source is only read";
  EXPECT_TRUE(message.empty());
}

TEST_F(PatternRun, NoMatchingLayerAnywhereFailsWithTheMessage) {
  PutBeats({1, 1, 0}, {{256, E}, {512, G}});
  PutBeats({2, 1, 0}, {{256, C}});
  EXPECT_FALSE(Run(Region(1, 1, 1, 0, 1, 1024), Region(2, 2, 1, 0, 1, 1024)));
  EXPECT_EQ(message, kNoMatch);
  EXPECT_EQ(message.size(), 78u);
  EXPECT_TRUE(Saves().empty());
}

// With nothing in the source layer there is no rhythm to compare, so the destination is not even
// loaded, and the run succeeds without the message.
TEST_F(PatternRun, ASourceWithoutEntriesExaminesNothing) {
  doc().SetSelection(sim::Region::Slots(1, 1, 1, 4));
  PutBeats({2, 1, 0}, {{256, C}});
  EXPECT_TRUE(Run(Region(1, 1, 1, 0, 1, 1024), Region(2, 2, 1, 0, 1, 1024)));
  EXPECT_EQ(LoadsOf(2, 0), 0u);
  EXPECT_TRUE(message.empty());
}

// The durations differ on purpose, 256 against 512. Had the hidden layer been compared, the run
// would have failed with no match, so success shows that it was passed over.
TEST_F(PatternRun, AHiddenSourceLayerExaminesNothing) {
  doc().SetLayerShown(0, false);
  PutBeats({1, 1, 0}, {{256, E}});
  PutBeats({2, 1, 0}, {{512, C}});
  EXPECT_TRUE(Run(Region(1, 1, 1, 0, 1, 1024), Region(2, 2, 1, 0, 1, 1024)));
  EXPECT_TRUE(Saves().empty());
}

// The durations differ here too, so a comparison would have made the run fail. Without the lookup
// from slot to staff the run ends as a success before any frame is loaded.
TEST_F(PatternRun, WithoutStaffLookupNothingIsLoadedOrChanged) {
  host().Faults().Lack("FX_SlotToInst");
  PutBeats({1, 1, 0}, {{256, E}});
  PutBeats({2, 1, 0}, {{512, C}});
  EXPECT_TRUE(Run(Region(1, 1, 1, 0, 1, 1024), Region(2, 2, 1, 0, 1, 1024)));
  EXPECT_EQ(Calls("FX_LoadTGF"), 0u);
}

// The layers hold two entries and one, but all of them start before 2000. Zero entries inside one
// region match zero inside the other, so the destination is saved with its notes as they were.
// This differs from a source layer that is empty altogether, which examines nothing.
TEST_F(PatternRun, NoEntriesInsideEitherRegionStillMatchAndSave) {
  PutBeats({1, 1, 0}, {{256, E}, {512, G}});
  PutBeats({2, 1, 0}, {{256, C}});
  EXPECT_TRUE(Run(Region(1, 1, 1, 2000, 1, 3000), Region(2, 2, 1, 2000, 1, 3000)));
  ASSERT_EQ(Saves().size(), 1u);
  EXPECT_EQ(NamesAt({2, 1, 0}), (Names{"C4"}));
}

// Only durations decide the match, so the pair is processed, and Unisons with a rest as source
// turns the note into a rest.
TEST_F(PatternRun, ARestAgainstANoteOfTheSameDurationMatches) {
  PutBeats({1, 1, 0}, {{256, kRest}});
  PutBeats({2, 1, 0}, {{256, C}});
  EXPECT_TRUE(
      Run(Region(1, 1, 1, 0, 1, 1024), Region(2, 2, 1, 0, 1, 1024), PatternOperation::Unisons));
  ASSERT_EQ(Saves().size(), 1u);
  EXPECT_EQ(NamesAt({2, 1, 0}), (Names{"rest"}));
}

// The selection covers measures 1 to 4 and the source measures 9 to 12. A load bounded by the
// selection would miss the source; the load has to follow the region. The four saves are one for
// each destination measure.
TEST_F(PatternRun, ASourceAfterTheCurrentSelectionIsLoadedWhole) {
  doc().SetSelection(sim::Region::Slots(1, 1, 1, 4));
  for (uint16_t m = 9; m <= 12; ++m) PutBeats({1, m, 0}, {{1024, E}});
  for (uint16_t m = 1; m <= 4; ++m) PutBeats({2, m, 0}, {{1024, C}});
  EXPECT_TRUE(Run(Region(1, 1, 9, 0, 12, 1024), Region(2, 2, 1, 0, 4, 1024)));
  ASSERT_EQ(Saves().size(), 4u);
  for (uint16_t m = 1; m <= 4; ++m) {
    EXPECT_EQ(NamesAt({2, m, 0}), (Names{"C4 E4"})) << "measure " << m;
  }
}

// Layers count from 0, so 5 is the last of six. The walk has to take its limit from the host, or
// this layer would be missed.
TEST_F(PatternRun, EveryLayerTheHostCountsIsWalked) {
  doc().SetMaxLayers(6);
  PutBeats({1, 1, 5}, {{256, E}});
  PutBeats({2, 1, 5}, {{256, C}});
  EXPECT_TRUE(Run(Region(1, 1, 1, 0, 1, 1024), Region(2, 2, 1, 0, 1, 1024)));
  ASSERT_EQ(Saves().size(), 1u);
  EXPECT_EQ(Saves()[0].cell.layer, 5);
}

}  // namespace
