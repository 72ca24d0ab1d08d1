// Guards the "Changed:" line: measures as ranges by the score's labels,
// layers other than the first named, staves in score order, and three or
// more staves in a row that changed alike given as one item, but never
// staves that are not neighbours in score order.
#include <gtest/gtest.h>

#include "hostprogram/run/ChangeList.h"
#include "hostprogram/run/JsonOpenedScore.h"

namespace hostprogram {
namespace {

class ChangeListTest : public ::testing::Test {
 protected:
  static Score Staves() {
    Score score;
    score.measureCount = 12;
    for (uint16_t number : {5, 1, 2, 3, 4}) {
      std::string name = "S";
      name += std::to_string(number);
      score.staves.push_back({number, name, {}, {}, {}, {}});
    }
    return score;
  }

  std::string Describe(const std::vector<sim::CellAddress>& changed) const {
    return ChangeList::Describe(score_, document_.ScoreOrder(), changed);
  }

  sim::Document document_;
  JsonOpenedScore score_{Staves(), document_};
};

TEST_F(ChangeListTest, MeasuresAsRangesAndStavesInARowAsOne) {
  const struct {
    std::vector<sim::CellAddress> changed;
    const char* text;
  } cases[] = {
      {{}, "nothing"},
      {{{1, 4, 0}}, "1 S1 measure 4"},
      {{{1, 3, 0}, {1, 1, 0}, {1, 2, 0}, {1, 5, 0}, {1, 9, 0}, {1, 7, 0}, {1, 8, 0}},
       "1 S1 measures 1-3, 5, 7-9"},
      {{{2, 1, 1}, {2, 2, 1}, {2, 1, 0}}, "2 S2 measure 1; 2 S2 layer 2 measures 1-2"},
      {{{5, 1, 0}, {1, 1, 0}}, "5 S5, 1 S1 measure 1"},
      {{{1, 1, 0}, {2, 1, 0}, {3, 1, 0}, {4, 1, 0}}, "1 S1 to 4 S4 (4 staves) measure 1"},
      {{{5, 2, 0}, {1, 2, 0}, {2, 2, 0}, {3, 3, 0}},
       "5 S5 to 2 S2 (3 staves) measure 2; 3 S3 measure 3"},
      {{{5, 1, 0}, {2, 1, 0}, {3, 1, 0}, {4, 1, 0}},
       "5 S5 measure 1; 2 S2 to 4 S4 (3 staves) measure 1"},
  };
  for (const auto& c : cases) EXPECT_EQ(Describe(c.changed), c.text);
}

}  // namespace
}  // namespace hostprogram
