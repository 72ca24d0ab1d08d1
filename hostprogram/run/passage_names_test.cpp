// Guards the naming of passages on the command line: staves by number or
// name (case ignored) and ranges of them in score order, measures and their
// ranges; a name the score lacks, a range that runs backwards and a name two
// staves share are refused with the option named. The staves are numbered
// out of score order, so that a slot taken for a staff number is caught in
// the region a passage makes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "hostprogram/common/ProgramError.h"
#include "hostprogram/run/JsonOpenedScore.h"
#include "hostprogram/run/Passage.h"
#include "hostprogram/run/PassageParser.h"

namespace hostprogram {
namespace {

using ::testing::HasSubstr;
using Range = PassageParser::Range;

class PassageNames : public ::testing::Test {
 protected:
  static Score Staves() {
    Score score;
    score.measureCount = 4;
    score.staves = {{7, "Flute", {}, {}, {}, {}},
                    {3, "Alto Sax", {}, {}, {}, {}},
                    {9, "Bass-Clef", {}, {}, {}, {}},
                    {5, "", {}, {}, {}, {}}};
    return score;
  }

  sim::Document document_;
  JsonOpenedScore score_{Staves(), document_};
  PassageParser parser_{score_, document_};
};

TEST_F(PassageNames, StavesByNumberNameAndRange) {
  const struct {
    const char* text;
    Range expected;
  } cases[] = {
      {"7", {7, 7}},
      {"flute", {7, 7}},
      {" ALTO SAX ", {3, 3}},
      {"7-9", {7, 9}},
      {"Flute-Bass-Clef", {7, 9}},
      {"Bass-Clef", {9, 9}},
      {"Alto Sax - 5", {3, 5}},
      {"3-3", {3, 3}},
  };
  for (const auto& c : cases) EXPECT_EQ(parser_.Staves("--staves", c.text), c.expected) << c.text;
}

TEST_F(PassageNames, MeasuresByNumberAndRange) {
  EXPECT_EQ(parser_.Measures("--measures", "2"), (Range{2, 2}));
  EXPECT_EQ(parser_.Measures("--measures", "1-4"), (Range{1, 4}));
  EXPECT_EQ(parser_.Measures("--measures", "3 - 3"), (Range{3, 3}));
}

TEST_F(PassageNames, NamesTheScoreLacksAreRefused) {
  const struct {
    bool staves;
    const char* text;
    const char* message;
  } cases[] = {
      {true, "2",
       "--staves 2: the score has no staff \"2\" (its staves: 7 Flute, 3 Alto Sax, "
       "9 Bass-Clef, 5)"},
      {true, "7-8", "--staves 7-8: the score has no staff \"8\""},
      {true, "Oboe-9", "--staves Oboe-9: the score has no staff \"Oboe\""},
      {true, "", "--staves : the score has no staff \"\""},
      {true, "9-7", "--staves 9-7: the first staff comes after the last in score order"},
      {true, "Flut",
       "--staves Flut: the score has no staff \"Flut\" (its staves: 7 Flute, 3 Alto "
       "Sax, 9 Bass-Clef, 5); did you mean Flute?"},
      {true, "alto-bass clef",
       "--staves alto-bass clef: the score has no staff \"alto\" (its "
       "staves: 7 Flute, 3 Alto Sax, 9 Bass-Clef, 5)"},
      {false, "0", "--measures 0: the score has no measure \"0\" (its measures: 1-4)"},
      {false, "5", "--measures 5: the score has no measure \"5\""},
      {false, "2-x", "--measures 2-x: the score has no measure \"x\""},
      {false, "1.5", "--measures 1.5: the score has no measure \"1.5\""},
      {false, "4-2", "--measures 4-2: the first measure comes after the last"},
  };
  for (const auto& c : cases) {
    try {
      if (c.staves) {
        parser_.Staves("--staves", c.text);
      } else {
        parser_.Measures("--measures", c.text);
      }
      ADD_FAILURE() << c.text << " was taken";
    } catch (const ProgramError& error) {
      EXPECT_THAT(error.what(), HasSubstr(c.message));
    }
  }
}

// A plain number is the staff with that number, whatever another staff is
// called; a number no staff has is looked for among the names; a name that
// two staves answer to is refused with both staves named.
TEST(PassageNamesShared, ANumberIsAlwaysItsStaffAndASharedNameIsRefused) {
  Score score;
  score.staves = {{1, "Violin", {}, {}, {}, {}},
                  {2, "violin", {}, {}, {}, {}},
                  {3, "1", {}, {}, {}, {}},
                  {4, "9", {}, {}, {}, {}}};
  sim::Document document;
  const JsonOpenedScore opened(score, document);
  const PassageParser parser(opened, document);
  const struct {
    const char* name;
    Range expected;
  } picks[] = {{"1", {1, 1}}, {"3", {3, 3}}, {"2", {2, 2}}, {"9", {4, 4}}, {"1-3", {1, 3}}};
  for (const auto& pick : picks)
    EXPECT_EQ(parser.Staves("--source", pick.name), pick.expected) << pick.name;
  try {
    parser.Staves("--source", "VIOLIN");
    ADD_FAILURE() << "VIOLIN was taken";
  } catch (const ProgramError& error) {
    EXPECT_EQ(std::string(error.what()),
              "--source VIOLIN: more than one staff answers to this name (1 Violin, 2 violin); "
              "give its number: 1 or 2");
  }
}

TEST_F(PassageNames, APassageSelectsSlotsInScoreOrder) {
  Passage passage;
  passage.firstStaff = 3;
  passage.lastStaff = 5;
  passage.firstMeasure = 2;
  passage.lastMeasure = 4;
  passage.startPosition = 512;
  EXPECT_EQ(passage.ToRegion(document_),
            (sim::Region{0, 2, 2, 512, 0, 4, 4, Passage::kMeasureEnd}));
  EXPECT_EQ(passage.Staves(document_), (std::vector<uint16_t>{3, 9, 5}));
  EXPECT_EQ(passage.Describe(score_), "staves 3 Alto Sax to 5, measures 2-4, from position 512");
}

}  // namespace
}  // namespace hostprogram
