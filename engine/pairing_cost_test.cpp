// The cost of a command grows linearly with the number of entries: the
// entries inside each region are found in one walk per layer, not by looking
// up the i-th one from the first entry each time. Counted by the host's slot
// lookups, which the region test makes once for every entry it looks at.
#include <gtest/gtest.h>

#include <vector>

#include "engine/Beat.h"
#include "engine/PatternRun.h"
#include "entries/EntryHostFixture.h"

namespace {

class PairingCost : public EntryHostFixture {};

TEST_F(PairingCost, EachEntryIsTestedAgainstItsRegionABoundedNumberOfTimes) {
  constexpr int kEntries = 400;
  const std::vector<Beat> beats(kEntries, Beat{1, 60});
  fake.SetMaxLayers(1);
  PutBeats(fake, 1, 1, 0, beats);
  PutBeats(fake, 2, 1, 0, beats);
  std::string message;
  EXPECT_TRUE(ApplyPattern(Region(1, 1, 1, 0, 1, kEntries), Region(2, 2, 1, 0, 1, kEntries),
                           message, PatternOperation::Merge));
  ASSERT_EQ(fake.Saves().size(), 1u);
  EXPECT_LE(fake.StaffToSlotCalls(), 3 * 2 * kEntries);
}

}  // namespace
