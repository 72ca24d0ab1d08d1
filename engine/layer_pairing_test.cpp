// Pairing the entries of two layers by their order inside the two regions,
// the rhythmic test that decides whether two layers may be paired, and the
// save of the destination layer after the last pair.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/LayerPairing.h"
#include "engine/RhythmicMatch.h"
#include "engine/testing/EngineHostFixture.h"
#include "entries/FCNoteEntryLayer.h"

namespace {

using Names = std::vector<std::string>;

const char* const C = "C4";
const char* const E = "E4";
const char* const G = "G4";
// A beat given without a name is laid as a rest, and NamesAt reads it back as "rest".
const char* const kRest = nullptr;

// A cell is staff, measure and layer, the layer counted from 0. FCNoteEntryLayer takes the same
// values as layer, staff, first and last measure.
constexpr sim::CellAddress kSourceCell{1, 1, 0};
constexpr sim::CellAddress kDestinationCell{2, 1, 0};

class LayerPairing : public EngineHostFixture<> {
 protected:
  void SetUp() override {
    EngineHostFixture::SetUp();
    LayScore(2, 3);
  }
};

// The source entries start at 0, 256 and 512. The source region starts at 256 and leaves out C;
// the destination region ends at 256 and still takes in the rest that starts there. So E and G go
// to the first two rests, and the rest at 512 stays as it was.
TEST_F(LayerPairing, PairsTheEntriesInsideEachRegionInOrder) {
  PutBeats(kSourceCell, {{256, C}, {256, E}, {256, G}});
  PutBeats(kDestinationCell, {{256, kRest}, {256, kRest}, {256, kRest}});
  FCNoteEntryLayer source(0, 1, 1, 1);
  FCNoteEntryLayer destination(0, 2, 1, 1);
  ASSERT_TRUE(source.LoadFrames());
  ASSERT_TRUE(destination.LoadFrames());
  EXPECT_TRUE(ApplyToLayerPair(source, destination, Region(1, 1, 1, 256, 1, 1024),
                               Region(2, 2, 1, 0, 1, 256), PatternOperation::Differences));
  ASSERT_EQ(Saves().size(), 1u);
  EXPECT_EQ(NamesAt(kDestinationCell), (Names{"E4", "G4", "rest"}));
}

// The regions lie in measure 2 while the layers hold measure 1, so no pair is formed. The save
// must not depend on a pair: the layer is written once, with its E4 unchanged.
TEST_F(LayerPairing, WithNoEntriesInsideTheDestinationIsStillSaved) {
  PutBeats(kSourceCell, {{256, C}});
  PutBeats(kDestinationCell, {{256, E}});
  FCNoteEntryLayer source(0, 1, 1, 1);
  FCNoteEntryLayer destination(0, 2, 1, 1);
  ASSERT_TRUE(source.LoadFrames());
  ASSERT_TRUE(destination.LoadFrames());
  EXPECT_TRUE(ApplyToLayerPair(source, destination, Region(1, 1, 2, 0, 2, 0),
                               Region(2, 2, 2, 0, 2, 0), PatternOperation::Merge));
  ASSERT_EQ(Saves().size(), 1u);
  EXPECT_EQ(NamesAt(kDestinationCell), (Names{"E4"}));
}

// Both entries start at 0 and are paired, so false can only come from the refused save.
TEST_F(LayerPairing, GivesTheResultOfTheSave) {
  host().Faults().FailSave({});
  PutBeats(kSourceCell, {{256, C}});
  PutBeats(kDestinationCell, {{256, E}});
  FCNoteEntryLayer source(0, 1, 1, 1);
  FCNoteEntryLayer destination(0, 2, 1, 1);
  ASSERT_TRUE(source.LoadFrames());
  ASSERT_TRUE(destination.LoadFrames());
  EXPECT_FALSE(ApplyToLayerPair(source, destination, Region(1, 1, 1, 0, 1, 0),
                                Region(2, 2, 1, 0, 1, 0), PatternOperation::Merge));
}

struct RhythmCase {
  std::string name;
  std::vector<Beat> source;
  std::vector<Beat> destination;
  bool match;
};

TEST_F(LayerPairing, LayersMatchWhenTheirEntriesInsideHaveTheSameDurations) {
  const RhythmCase cases[] = {
      {"same durations", {{256, C}, {512, E}}, {{256, G}, {512, G}}, true},
      {"one entry fewer", {{256, C}, {512, E}}, {{256, G}}, false},
      {"one duration differs", {{256, C}, {512, E}}, {{256, G}, {256, G}}, false},
      {"durations in another order", {{256, C}, {512, E}}, {{512, G}, {256, G}}, false},
      {"a rest against a note", {{256, kRest}, {512, E}}, {{256, G}, {512, kRest}}, true},
      {"both empty", {}, {}, true},
  };
  // Every case reuses the same two cells, so PutBeats has to replace what the case before left
  // there, and the layers are built and loaded anew. The regions reach to 4096 and take in every
  // entry; durations are compared in order, so 256, 512 does not match 512, 256.
  for (const RhythmCase& c : cases) {
    PutBeats(kSourceCell, c.source);
    PutBeats({2, 3, 0}, c.destination);
    FCNoteEntryLayer sourceLayer(0, 1, 1, 1);
    FCNoteEntryLayer destinationLayer(0, 2, 3, 3);
    sourceLayer.LoadFrames();
    destinationLayer.LoadFrames();
    EXPECT_EQ(LayersMatchRhythmically(sourceLayer, destinationLayer, Region(1, 1, 1, 0, 1, 4096),
                                      Region(2, 2, 3, 0, 3, 4096)),
              c.match)
        << c.name;
  }
}

// The source entries start at 0, 128 and 384. From 128 to 384 the region holds durations 256 and
// 512, the same as the destination's entries at 0 and 256. Starting the source region at 0 adds
// the 128 entry, and three entries no longer match two.
TEST_F(LayerPairing, OnlyEntriesInsideTheRegionsCountForTheRhythm) {
  PutBeats(kSourceCell, {{128, C}, {256, E}, {512, G}});
  PutBeats(kDestinationCell, {{256, C}, {512, E}, {64, G}});
  FCNoteEntryLayer source(0, 1, 1, 1);
  FCNoteEntryLayer destination(0, 2, 1, 1);
  ASSERT_TRUE(source.LoadFrames());
  ASSERT_TRUE(destination.LoadFrames());
  EXPECT_TRUE(LayersMatchRhythmically(source, destination, Region(1, 1, 1, 128, 1, 384),
                                      Region(2, 2, 1, 0, 1, 256)));
  EXPECT_FALSE(LayersMatchRhythmically(source, destination, Region(1, 1, 1, 0, 1, 384),
                                       Region(2, 2, 1, 0, 1, 256)));
}

}  // namespace
