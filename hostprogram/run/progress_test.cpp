// Guards the progress line: nothing at all unless it is shown; each step
// redrawn in place at the start of the line, and the line cleared once,
// only when a step shows, so that nothing else written lands beside it.
#include "hostprogram/run/Progress.h"

#include <gtest/gtest.h>

#include <sstream>

namespace hostprogram {
namespace {

TEST(Progress, StepsAreRedrawnInPlaceAndClearedOnce) {
  std::ostringstream out;
  std::ostringstream err;
  {
    Progress progress(out, err);
    progress.Step("reading song.json");
    progress.Clear();
    EXPECT_EQ(err.str(), "");
    progress.Show(true);
    progress.Step("reading song.json");
    progress.Step("running MERGE");
    progress.Clear();
    progress.Clear();
    progress.Step("writing out.json");
  }
  EXPECT_EQ(
      err.str(),
      "\r\x1b[Kreading song.json ...\r\x1b[Krunning MERGE ...\r\x1b[K\r\x1b[Kwriting out.json "
      "...\r\x1b[K");
}

}  // namespace
}  // namespace hostprogram
