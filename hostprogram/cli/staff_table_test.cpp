// Guards the list of a score's staves (--list-staves): every staff of a
// score of many, where the messages and the summary cut their lists, one
// row each in score order with what the score gives of it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "hostprogram/cli/HostProgramRun.h"
#include "hostprogram/common/ScratchFolder.h"

namespace hostprogram {
namespace {

using ::testing::HasSubstr;

// Fourteen staves numbered from 20 down, every other one named.
std::string ManyStaves() {
  std::string staves;
  for (int i = 0; i < 14; ++i) {
    const int number = 20 - i;
    const std::string name =
        i % 2 == 0 ? ", \"name\": \"Voice " + std::to_string(i + 1) + "\"" : "";
    staves +=
        std::string(i == 0 ? "" : ",") + "{\"number\": " + std::to_string(number) + name + "}";
  }
  return "{\"measureCount\": 1, \"staves\": [" + staves + "]}";
}

TEST(StaffTable, ListsEveryStaffOfAScoreOfManyUncut) {
  const ScratchFolder folder;
  const std::string score = folder.Write("many.json", ManyStaves());
  const auto summary = HostProgramRun::With({"--score", score, "--summary"});
  EXPECT_THAT(summary.out, HasSubstr("(and 4 more)")) << "the summary cuts the list";
  const auto run = HostProgramRun::With({"--score", score, "--list-staves"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "staff | part | name     | transposes | clef | percussion\n"
            "20    | -    | Voice 1  | -          | -    | no\n"
            "19    | -    | -        | -          | -    | no\n"
            "18    | -    | Voice 3  | -          | -    | no\n"
            "17    | -    | -        | -          | -    | no\n"
            "16    | -    | Voice 5  | -          | -    | no\n"
            "15    | -    | -        | -          | -    | no\n"
            "14    | -    | Voice 7  | -          | -    | no\n"
            "13    | -    | -        | -          | -    | no\n"
            "12    | -    | Voice 9  | -          | -    | no\n"
            "11    | -    | -        | -          | -    | no\n"
            "10    | -    | Voice 11 | -          | -    | no\n"
            "9     | -    | -        | -          | -    | no\n"
            "8     | -    | Voice 13 | -          | -    | no\n"
            "7     | -    | -        | -          | -    | no\n");
}

}  // namespace
}  // namespace hostprogram
