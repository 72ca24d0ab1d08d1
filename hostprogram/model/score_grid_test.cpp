// Guards the grid the host program prints before and after a command:
// measures across and staves down in the order asked for, columns aligned,
// chords joined by '+', rests as "r", empty cells as "-", and a row for each
// layer in use only when a staff uses more than layer 1.
#include <gtest/gtest.h>

#include "hostprogram/model/ScoreGrid.h"

namespace hostprogram {
namespace {

Score TwoStaves() {
  Score score;
  score.measureCount = 3;
  score.staves = {
      {1,
       "Flute",
       {},
       {},
       {},
       {{1, 1, {{1024, 0, {"G4", "B4"}}, {1024, 1024, {}}, {2048, 2048, {"F#4"}}}},
        {2, 1, {{4096, 0, {"C5"}}}}}},
      {2,
       "",
       {},
       {},
       {},
       {{2, 1, {{4096, 0, {}}}},
        {2, 2, {{2048, 0, {"Eb4"}}, {2048, 2048, {"D4", "F4"}}}},
        {3, 3, {{4096, 0, {"A3"}}}}}},
  };
  return score;
}

TEST(ScoreGrid, MeasuresAcrossStavesDownColumnsAligned) {
  const Score score = TwoStaves();
  EXPECT_EQ(ScoreGrid(score).Render({1, 2}, 1, 2),
            "staff     | 1           | 2\n"
            "1 Flute   | G4+B4 r F#4 | C5\n"
            "2 layer 1 | -           | r\n"
            "2 layer 2 | -           | Eb4 D4+F4\n");
}

TEST(ScoreGrid, ShowsTheStavesAskedForInThatOrder) {
  const Score score = TwoStaves();
  EXPECT_EQ(ScoreGrid(score).Render({2, 9, 1}, 3, 3),
            "staff     | 3\n"
            "2 layer 1 | -\n"
            "2 layer 3 | A3\n"
            "1 Flute   | -\n");
}

TEST(ScoreGrid, TakesTheLabelsItIsGiven) {
  const Score score = TwoStaves();
  ScoreGrid grid(score);
  grid.LabelStaves({{1, "Flute (P1)"}});
  grid.LabelMeasures(
      [](uint16_t measure) { return std::string("m").append(std::to_string(measure - 1)); });
  EXPECT_EQ(grid.Render({1}, 1, 2),
            "staff      | m0          | m1\n"
            "Flute (P1) | G4+B4 r F#4 | C5\n");
}

TEST(ScoreGrid, LabelsShowOnOneLineWithTheirRemarks) {
  Score score = TwoStaves();
  score.staves[1].name = "Clarinet\r\n  in Bb";
  ScoreGrid grid(score);
  grid.LabelStaves({{1, "Flute\n(P1)"}});
  grid.RemarkStaves({{2, "concert pitch"}});
  EXPECT_EQ(grid.Render({1, 2}, 3, 3),
            "staff                                    | 3\n"
            "Flute (P1)                               | -\n"
            "2 Clarinet in Bb [concert pitch] layer 1 | -\n"
            "2 Clarinet in Bb [concert pitch] layer 3 | A3\n");
}

TEST(ScoreGrid, ColumnsAlignUnderLettersBeyondAscii) {
  Score score = TwoStaves();
  score.staves[0].name = "Fl\u00fbte";
  EXPECT_EQ(ScoreGrid(score).Render({1}, 2, 2),
            "staff   | 2\n"
            "1 Fl\u00fbte | C5\n");
}

struct OneLineCase {
  const char* text;
  const char* line;
};

const OneLineCase kOneLineCases[] = {
    {"Piano", "Piano"},
    {"Clarinet\nin Bb", "Clarinet in Bb"},
    {"Clarinet \r\n\t in  Bb", "Clarinet in  Bb"},  // spaces without a break stay
    {"\nHorn in F\n", "Horn in F"},
    {"Vl.\n\n1", "Vl. 1"},
    {"", ""},
};

TEST(ScoreGrid, LineBreaksInANameBecomeOneSpace) {
  for (const auto& c : kOneLineCases) {
    EXPECT_EQ(ScoreGrid::OneLine(c.text), c.line) << c.text;
  }
}

}  // namespace
}  // namespace hostprogram
