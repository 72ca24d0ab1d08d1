// Whether the source passage and a destination passage overlap: in time,
// with touching passages counting as overlapping, and on a shared staff.
#include <gtest/gtest.h>

#include "engine/RegionOverlap.h"
#include "engine/testing/EngineHostFixture.h"

namespace {

// One row of the table below: two regions and the answer expected for them, with a name that tells
// the rows apart when one fails.
struct OverlapCase {
  const char* name;
  FCMusicRegion source;
  FCMusicRegion destination;
  bool overlap;
};

// Staves 1 to 4 in slots 1 to 4.
class RegionOverlap : public EngineHostFixture<> {
 protected:
  void SetUp() override {
    EngineHostFixture::SetUp();
    // Four staves and six measures cover the highest slot (4) and the last measure (6) that the
    // cases use.
    LayScore(4, 6);
  }
};

TEST_F(RegionOverlap, NeedsSharedTimeAndASharedStaff) {
  // Region is static, so its address is a plain function pointer. The arguments run first slot,
  // last slot, start measure, start position, end measure, end position.
  const auto R = &EngineHostFixture::Region;
  // Both ends of a region count as inside it: against a destination starting at measure 3,
  // position 512, a source ending at 512 overlaps and one ending at 511 does not.
  const OverlapCase cases[] = {
      {"same passage", R(1, 1, 2, 0, 3, 512), R(1, 1, 2, 0, 3, 512), true},
      {"source ends in an earlier measure", R(1, 1, 1, 0, 1, 1024), R(1, 1, 2, 0, 2, 512), false},
      {"source starts in a later measure", R(1, 1, 5, 0, 6, 0), R(1, 1, 2, 0, 4, 1024), false},
      {"touching: source ends where destination starts", R(1, 1, 2, 0, 3, 512),
       R(1, 1, 3, 512, 4, 0), true},
      {"source ends just before destination starts", R(1, 1, 2, 0, 3, 511), R(1, 1, 3, 512, 4, 0),
       false},
      {"touching: source starts where destination ends", R(1, 1, 3, 512, 4, 0),
       R(1, 1, 2, 0, 3, 512), true},
      {"source starts just after destination ends", R(1, 1, 3, 513, 4, 0), R(1, 1, 2, 0, 3, 512),
       false},
      {"same time, other staves", R(1, 1, 2, 0, 3, 0), R(2, 4, 2, 0, 3, 0), false},
      {"same time, destination staves include the source's", R(3, 3, 2, 0, 3, 0),
       R(2, 4, 1, 0, 5, 0), true},
  };
  for (const OverlapCase& c : cases) {
    // EXPECT lets the remaining rows run after a mismatch.
    EXPECT_EQ(RegionsOverlap(c.source, c.destination), c.overlap) << c.name;
  }
}

}  // namespace
