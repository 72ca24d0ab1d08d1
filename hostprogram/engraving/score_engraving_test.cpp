// Guards the MusicXML that a JSON score is engraved from: one part per staff,
// a voice per layer with the position moved back between them, keys, time
// signatures from the measures' lengths, a measure rest where a staff has
// nothing, and accidentals only where key and measure do not give them.
#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <string>

#include "hostprogram/engraving/ScoreEngraving.h"
#include "hostprogram/score/KeyCode.h"

namespace hostprogram {
namespace {

// An empty list of notes makes a rest. The position stays 0 until Cell sets it.
Score::Entry Chord(uint16_t duration, std::vector<std::string> notes) {
  return {duration, 0, std::move(notes)};
}

// A cell whose entries follow one another from the start of the measure.
Score::Cell Cell(uint16_t measure, uint16_t layer, std::vector<Score::Entry> entries) {
  // Each entry starts where the one before it ends: four entries of 1024 start at 0, 1024, 2048
  // and 3072.
  int32_t at = 0;
  for (auto& entry : entries) {
    entry.position = at;
    at += entry.duration;
  }
  return {measure, layer, std::move(entries)};
}

// A quarter note lasts 1024, so measure 1 is 4096 long (four beats) and measure 2 is 3072 long
// (three beats). The key has one sharp. The violin has two layers in measure 1, and the cello has
// no cell in measure 2, which the measure rest test relies on.
Score TwoStaves() {
  Score score;
  score.measureCount = 2;
  score.keys = {{1, KeyCode::FromFifths(1, false)}};
  Score::Staff violin;
  violin.number = 1;
  violin.name = "Violin";
  violin.cells = {
      Cell(1, 1, {Chord(1024, {"F#5"}), Chord(1024, {"F5"}), Chord(1024, {"F5"}), Chord(1024, {})}),
      Cell(1, 2, {Chord(3072, {"D4", "Bb4"}), Chord(1024, {})}), Cell(2, 1, {Chord(3072, {"G4"})})};
  Score::Staff cello;
  cello.number = 2;
  cello.cells = {Cell(1, 1, {Chord(4096, {"G2"})})};
  score.staves = {violin, cello};
  return score;
}

class ScoreEngravingTest : public ::testing::Test {
 protected:
  // Each test engraves and parses the score afresh; text that is not well-formed XML stops the
  // test here, before any query runs on it.
  void SetUp() override {
    text_ = ScoreEngraving::Of(TwoStaves());
    ASSERT_TRUE(document_.load_string(text_.c_str()));
  }
  pugi::xpath_node_set Select(const std::string& path) const {
    return document_.select_nodes(path.c_str());
  }

  std::string text_;
  pugi::xml_document document_;
};

TEST_F(ScoreEngravingTest, PartsKeysAndTimes) {
  EXPECT_EQ(Select("/score-partwise/part").size(), 2u);
  // The cello has no name, so its part is named after its staff number; its only note, G2, is low
  // enough for an F clef.
  EXPECT_STREQ(Select("//score-part[@id='S2']/part-name").first().node().child_value(), "Staff 2");
  EXPECT_STREQ(Select("//part[@id='S1']/measure[1]//fifths").first().node().child_value(), "1");
  EXPECT_STREQ(Select("//part[@id='S1']/measure[1]//beats").first().node().child_value(), "4");
  EXPECT_STREQ(Select("//part[@id='S1']/measure[2]//beats").first().node().child_value(), "3");
  EXPECT_STREQ(Select("//part[@id='S2']//clef/sign").first().node().child_value(), "F");
}

TEST_F(ScoreEngravingTest, LayersAreVoicesAfterABackup) {
  const auto measure = Select("//part[@id='S1']/measure[1]").first().node();
  // Voice 1 fills the measure, so the position moves back by all of 4096 before voice 2 starts.
  EXPECT_STREQ(measure.child("backup").child_value("duration"), "4096");
  // D4, Bb4 and the closing rest are a note element each; only Bb4 carries the chord mark, as the
  // second note of its chord.
  EXPECT_EQ(Select("//part[@id='S1']/measure[1]/note[voice='2']").size(), 3u);
  EXPECT_EQ(Select("//part[@id='S1']/measure[1]/note[voice='2'][chord]").size(), 1u);
  // 3072 is 2048 + 1024, a half note with one dot.
  EXPECT_STREQ(
      Select("//part[@id='S1']/measure[1]/note[voice='2'][1]/type").first().node().child_value(),
      "half");
  EXPECT_TRUE(Select("//part[@id='S1']/measure[1]/note[voice='2'][1]/dot").first());
}

// The key already gives F#5, so it has no accidental. The first F5 departs from the key and needs
// a natural, which still holds for the second F5. Bb4 is not in the key and needs a flat.
TEST_F(ScoreEngravingTest, AccidentalsWhereKeyAndMeasureDoNotGiveThem) {
  const auto notes = Select("//part[@id='S1']/measure[1]/note[voice='1']");
  EXPECT_FALSE(notes[0].node().child("accidental"));
  EXPECT_STREQ(notes[1].node().child_value("accidental"), "natural");
  EXPECT_FALSE(notes[2].node().child("accidental"));
  EXPECT_STREQ(Select("//part[@id='S1']/measure[1]/note[voice='2'][chord]/accidental")
                   .first()
                   .node()
                   .child_value(),
               "flat");
}

// The rest takes its length from the measure, 3072, which only the violin's note shows.
TEST_F(ScoreEngravingTest, EmptyMeasureIsAMeasureRest) {
  const auto rest = Select("//part[@id='S2']/measure[2]/note").first().node();
  EXPECT_STREQ(rest.child("rest").attribute("measure").value(), "yes");
  EXPECT_STREQ(rest.child_value("duration"), "3072");
}

}  // namespace
}  // namespace hostprogram
