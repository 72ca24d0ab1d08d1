// The cost of a command grows linearly with the number of entries: the
// entries inside each region are found in one walk per layer, not by looking
// up the i-th one from the first entry each time. Counted by the host's slot
// lookups, which the region test makes once for every entry it looks at.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/PatternRun.h"
#include "engine/testing/EngineHostFixture.h"

namespace {

class PairingCost : public EngineHostFixture<> {};

TEST_F(PairingCost, EachEntryIsTestedAgainstItsRegionABoundedNumberOfTimes) {
  constexpr int kEntries = 400;
  const std::vector<Beat> beats(kEntries, Beat{1, "C4"});
  LayScore(2, 1);
  doc().SetMaxLayers(1);
  PutBeats({1, 1, 0}, beats);
  PutBeats({2, 1, 0}, beats);
  std::string message;
  EXPECT_TRUE(ApplyPattern(Region(1, 1, 1, 0, 1, kEntries), Region(2, 2, 1, 0, 1, kEntries),
                           message, PatternOperation::Merge));
  ASSERT_EQ(Saves().size(), 1u);
  EXPECT_LE(Calls("FX_InstToSlot"), 3u * 2u * kEntries);
}

}  // namespace
