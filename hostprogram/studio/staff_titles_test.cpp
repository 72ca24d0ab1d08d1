// Guards the staves' titles on the page: a part's name alone where no other
// part has it, parts of one name (in any letter case) numbered among
// themselves, by their id where a number would read as another part's name
// or the name ends in a number, and the staves of a part of several by
// their place in it; passages are described by the titles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hostprogram/run/JsonOpenedScore.h"
#include "hostprogram/studio/StaffTitles.h"
#include "simhost/Host.h"

namespace hostprogram {
namespace {

// One part: its name, its id and its number of staves.
struct Part {
  std::string name;
  std::string id;
  uint16_t staves = 1;
};

std::vector<OpenedScore::StaffName> StavesOf(const std::vector<Part>& parts) {
  std::vector<OpenedScore::StaffName> staves;
  for (const auto& part : parts) {
    for (uint16_t n = 1; n <= part.staves; ++n) {
      const auto staff = static_cast<uint16_t>(staves.size() + 1);
      staves.push_back({staff, "", {}, part.name, part.id, n, part.staves});
    }
  }
  return staves;
}

struct TitleCase {
  const char* what;
  std::vector<Part> parts;
  std::vector<std::string> titles;
};

TEST(StaffTitles, PartsAreToldApartAsMusiciansNameThem) {
  const std::vector<TitleCase> cases = {
      {"names of their own", {{"Flute", "P1"}, {"Oboe", "P2"}}, {"Flute", "Oboe"}},
      {"one name twice",
       {{"Trombone", "P1"}, {"Trombone", "P2"}, {"Tuba", "P3"}},
       {"Trombone 1", "Trombone 2", "Tuba"}},
      {"one name in two letter cases",
       {{"Violin", "P1"}, {"violin", "P2"}},
       {"Violin 1", "violin 2"}},
      {"a part of two staves", {{"Piano", "P1", 2}}, {"Piano, upper staff", "Piano, lower staff"}},
      {"a part of three staves",
       {{"Organ", "P1", 3}},
       {"Organ, upper staff", "Organ, lower staff", "Organ, staff 3"}},
      {"two pianos",
       {{"Piano", "P1", 2}, {"Piano", "P2", 2}},
       {"Piano 1, upper staff", "Piano 1, lower staff", "Piano 2, upper staff",
        "Piano 2, lower staff"}},
      {"a name that ends in a number",
       {{"Horn 1", "H1"}, {"Horn 1", "H2"}},
       {"Horn 1 (H1)", "Horn 1 (H2)"}},
      {"a number that would read as another part",
       {{"Violin", "P1"}, {"Violin", "P2"}, {"Violin 2", "P3"}},
       {"Violin (P1)", "Violin (P2)", "Violin 2"}},
  };
  for (const auto& c : cases) {
    const auto staves = StavesOf(c.parts);
    const StaffTitles titles(staves);
    std::vector<std::string> shown;
    for (const auto& staff : staves) shown.push_back(titles.Of(staff.staff));
    EXPECT_EQ(shown, c.titles) << c.what;
  }
}

TEST(StaffTitles, PassagesAndJsonStavesAreDescribedByTheirTitles) {
  Score score;
  score.measureCount = 4;
  score.staves = {
      {1, "Cello", {}, {}, {}, {}}, {2, "Cello", {}, {}, {}, {}}, {3, "", {}, {}, {}, {}}};
  const JsonOpenedScore opened(score, sim::TheHost().Doc());
  const StaffTitles titles(opened.Staves());
  EXPECT_EQ(titles.Of(1), "Cello 1");
  EXPECT_EQ(titles.Of(3), "Staff 3");
  EXPECT_EQ(titles.Of(9), "9");
  Passage passage;
  passage.firstStaff = 2;
  passage.lastStaff = 2;
  passage.firstMeasure = 3;
  passage.lastMeasure = 3;
  EXPECT_EQ(titles.Describe(passage, opened), "Cello 2, measure 3");
  passage.firstStaff = 1;
  passage.lastStaff = 3;
  passage.firstMeasure = 1;
  EXPECT_EQ(titles.Describe(passage, opened), "Cello 1 to Staff 3, measures 1-3");
  passage.startPosition = 1024;
  passage.endPosition = 3071;
  EXPECT_EQ(titles.Describe(passage, opened),
            "Cello 1 to Staff 3, measures 1-3, from position 1024, to position 3071");
}

}  // namespace
}  // namespace hostprogram
