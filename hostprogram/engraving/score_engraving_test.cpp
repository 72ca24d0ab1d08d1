// Guards the MusicXML that a JSON score is engraved from: one part per staff,
// a voice per layer with the position moved back between them, keys with the
// cancellation of the signs a change drops, time signatures from the
// measures' lengths, a measure rest where a staff has nothing, and
// accidentals that make every note read as its pitch, the layers of a staff
// read together.
#include <gtest/gtest.h>

#include <ostream>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "hostprogram/engraving/ScoreEngraving.h"
#include "hostprogram/model/KeyCode.h"

namespace hostprogram {
namespace {

// The position stays 0 here and is set by Cell, which knows what comes before the chord. An empty
// list of notes makes a rest.
Score::Entry Chord(uint16_t duration, std::vector<std::string> notes) {
  return {duration, 0, std::move(notes)};
}

// A cell whose entries follow one another from the start of the measure.
Score::Cell Cell(uint16_t measure, uint16_t layer, std::vector<Score::Entry> entries) {
  int32_t at = 0;
  // Each entry starts where the one before it ends: durations of 3072 and 1024 give the positions
  // 0 and 3072.
  for (auto& entry : entries) {
    entry.position = at;
    at += entry.duration;
  }
  return {measure, layer, std::move(entries)};
}

// The score that the fixture's tests share, in G major. Both violin layers fill measure 1 with
// 4096, four quarters of 1024, while measure 2 holds 3072, three quarters. The cello has neither a
// name nor a cell in measure 2, which brings out the default part name and the measure rest. A
// change to these notes shifts the counts and indexes that the tests expect.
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
  void SetUp() override {
    // Runs anew before each test. The fatal assertion ends the setup when the text is not
    // well-formed XML, so that the tests do not search a broken document.
    text_ = ScoreEngraving::Of(TwoStaves());
    ASSERT_TRUE(document_.load_string(text_.c_str()));
  }
  pugi::xpath_node_set Select(const std::string& path) const {
    return document_.select_nodes(path.c_str());
  }

  std::string text_;
  pugi::xml_document document_;
};

// The beats follow from the lengths of the measures: 4096 / 1024 is 4 and 3072 / 1024 is 3. The
// cello's lone G2 lies low enough for an F clef, and its missing name becomes "Staff 2".
TEST_F(ScoreEngravingTest, PartsKeysAndTimes) {
  EXPECT_EQ(Select("/score-partwise/part").size(), 2u);
  EXPECT_STREQ(Select("//score-part[@id='S2']/part-name").first().node().child_value(), "Staff 2");
  EXPECT_STREQ(Select("//part[@id='S1']/measure[1]//fifths").first().node().child_value(), "1");
  EXPECT_STREQ(Select("//part[@id='S1']/measure[1]//beats").first().node().child_value(), "4");
  EXPECT_STREQ(Select("//part[@id='S1']/measure[2]//beats").first().node().child_value(), "3");
  EXPECT_STREQ(Select("//part[@id='S2']//clef/sign").first().node().child_value(), "F");
}

// The backup of 4096 takes the position from the end of the first layer to the start of the
// measure. Voice 2 then has three note elements, since D4, Bb4 and the rest are one each, and only
// Bb4 carries the chord mark, as the second note of its chord. Its duration of 3072 is 2048 +
// 1024, a half note with a dot.
TEST_F(ScoreEngravingTest, LayersAreVoicesAfterABackup) {
  const auto measure = Select("//part[@id='S1']/measure[1]").first().node();
  EXPECT_STREQ(measure.child("backup").child_value("duration"), "4096");
  EXPECT_EQ(Select("//part[@id='S1']/measure[1]/note[voice='2']").size(), 3u);
  EXPECT_EQ(Select("//part[@id='S1']/measure[1]/note[voice='2'][chord]").size(), 1u);
  EXPECT_STREQ(
      Select("//part[@id='S1']/measure[1]/note[voice='2'][1]/type").first().node().child_value(),
      "half");
  EXPECT_TRUE(Select("//part[@id='S1']/measure[1]/note[voice='2'][1]/dot").first());
}

// The key's one sharp gives F#5 without a sign. The first F5 goes against the key and needs a
// natural, which still holds for the second F5. Bb4 in the other layer needs a flat because G
// major has none.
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

// The cello has no cell in measure 2, so the rest's duration of 3072 can only come from the
// violin's notes there.
TEST_F(ScoreEngravingTest, EmptyMeasureIsAMeasureRest) {
  const auto rest = Select("//part[@id='S2']/measure[2]/note").first().node();
  EXPECT_STREQ(rest.child("rest").attribute("measure").value(), "yes");
  EXPECT_STREQ(rest.child_value("duration"), "3072");
}

// A quarter note or chord at a position of its measure.
Score::Entry At(int32_t position, std::vector<std::string> notes) {
  return {1024, position, std::move(notes)};
}

// Builds a score around a single staff, numbered 1, so that a case need give only its keys and
// cells.
Score OneStaff(uint16_t measureCount, std::vector<Score::MeasureKey> keys,
               std::vector<Score::Cell> cells) {
  Score score;
  score.measureCount = measureCount;
  score.keys = std::move(keys);
  Score::Staff staff;
  staff.number = 1;
  staff.cells = std::move(cells);
  score.staves = {staff};
  return score;
}

// The accidental of each note of a measure in the order written, "" for none.
std::vector<std::string> AccidentalsOf(const pugi::xml_document& document, int measure) {
  std::vector<std::string> accidentals;
  // Asking for a pitch child leaves rests out, so the list lines up with the pitches alone.
  const std::string path = "//measure[@number='" + std::to_string(measure) + "']/note[pitch]";
  for (const auto& note : document.select_nodes(path.c_str())) {
    // pugixml gives an empty string for a child that is not there, which is how a note without an
    // accidental becomes "".
    accidentals.emplace_back(note.node().child_value("accidental"));
  }
  return accidentals;
}

struct AccidentalCase {
  const char* what;
  int fifths;
  std::vector<Score::Cell> cells;        // of measure 1
  std::vector<std::string> accidentals;  // of its notes in the order written
};

// GoogleTest finds this by the type's namespace and prints the case's name in its messages, where
// it would otherwise print the bytes of the struct.
void PrintTo(const AccidentalCase& c, std::ostream* out) { *out << c.what; }

class Accidentals : public ::testing::TestWithParam<AccidentalCase> {};

// Runs once for each row of the table, on a single measure in the major key with the row's fifths.
TEST_P(Accidentals, MakeEveryNoteReadAsItsPitch) {
  const auto& c = GetParam();
  pugi::xml_document document;
  ASSERT_TRUE(document.load_string(
      ScoreEngraving::Of(OneStaff(1, {{1, KeyCode::FromFifths(c.fifths, false)}}, c.cells))
          .c_str()));
  EXPECT_EQ(AccidentalsOf(document, 1), c.accidentals);
}

// The expected accidentals stand in the order written, the first layer before the second, though
// signs take effect in the order of time. In the second row C#5 sounds at 0 in layer 2 and at 1024
// in layer 1, so the later note is written first and has no sign: "", then "sharp". Where both
// layers sound at one moment, B flat and B natural each show their sign, even the flat that the
// key already gives. A sign holds for its own octave, so F#4 and F#5 both need a sharp.
const AccidentalCase kAccidentals[] = {
    {"ALaterLayerReliesOnTheSignOfTheFirst",
     0,
     {{1, 1, {At(0, {"F#4"})}}, {1, 2, {At(1024, {"F#4"})}}},
     {"sharp", ""}},
    {"TheFirstLayerReliesOnTheSignOfALaterOne",
     0,
     {{1, 1, {At(1024, {"C#5"})}}, {1, 2, {At(0, {"C#5"})}}},
     {"", "sharp"}},
    {"ANaturalAfterTheSharpOfAnotherLayer",
     0,
     {{1, 1, {At(2048, {"F4"})}}, {1, 2, {At(0, {"F#4"})}}},
     {"natural", "sharp"}},
    {"NoNaturalBeforeTheSharpOfAnotherLayer",
     0,
     {{1, 1, {At(2048, {"F#4"})}}, {1, 2, {At(0, {"F4"})}}},
     {"sharp", ""}},
    {"AChordWithBFlatAndBNatural", -1, {{1, 1, {At(0, {"Bb4", "B4"})}}}, {"flat", "natural"}},
    {"LayersThatDisagreeAtOneMoment",
     -1,
     {{1, 1, {At(0, {"Bb4"})}}, {1, 2, {At(0, {"B4"})}}},
     {"flat", "natural"}},
    {"TheKeyGivesTheNotes", 2, {{1, 1, {At(0, {"F#4"}), At(1024, {"C#5", "D5"})}}}, {"", "", ""}},
    {"AgainstTheKeyAndBack",
     -3,
     {{1, 1, {At(0, {"Eb4"}), At(1024, {"E4"}), At(2048, {"Eb4"}), At(3072, {"Ab4"})}}},
     {"", "natural", "flat", ""}},
    {"ASignHoldsForItsOctaveOnly",
     0,
     {{1, 1, {At(0, {"F#4"}), At(1024, {"F#5"})}}},
     {"sharp", "sharp"}},
    {"DoubleSharpsAndFlats",
     0,
     {{1, 1, {At(0, {"Fx4"}), At(1024, {"F#4"}), At(2048, {"Bbb4"}), At(3072, {"Bbb4"})}}},
     {"double-sharp", "sharp", "flat-flat", ""}},
    {"TripleSharpsAndFlats",
     0,
     {{1, 1, {At(0, {"G#x4", "Dbbb5"})}}},
     {"triple-sharp", "triple-flat"}},
};

// The row's name becomes part of the test's name, so it must be unique in the table and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(ScoreEngraving, Accidentals, ::testing::ValuesIn(kAccidentals),
                         [](const auto& info) { return std::string(info.param.what); });

struct KeyChangeCase {
  const char* what;
  uint16_t from;       // the key of measure 1
  uint16_t to;         // the key of measure 2
  bool shown;          // measure 2 shows a key signature
  // This is the whole old signature and not the number of signs dropped: going from three sharps
  // to one gives "3".
  const char* cancel;  // the fifths it cancels, "" for none
  // Tells which key the notes of measure 2 are read in: F#4 needs no sign where the signature in
  // force has a sharp, and needs one in C major or a flat key.
  const char* sharpF;  // the accidental of an F#4 in measure 2
};

void PrintTo(const KeyChangeCase& c, std::ostream* out) { *out << c.what; }

class KeyChanges : public ::testing::TestWithParam<KeyChangeCase> {};

// The C5 only fills measure 1, and the F#4 in measure 2 is the note that is checked.
TEST_P(KeyChanges, CancelTheSignsTheyDrop) {
  const auto& c = GetParam();
  pugi::xml_document document;
  ASSERT_TRUE(document.load_string(
      ScoreEngraving::Of(OneStaff(2, {{1, c.from}, {2, c.to}},
                                  {{1, 1, {At(0, {"C5"})}}, {2, 1, {At(0, {"F#4"})}}}))
          .c_str()));
  // When the measure has no key element this is a null node, which is false and gives "" for its
  // children, so the checks below also serve the row that expects no signature.
  const auto key = document.select_node("//measure[@number='2']/attributes/key").node();
  EXPECT_EQ(static_cast<bool>(key), c.shown);
  EXPECT_STREQ(key.child_value("cancel"), c.cancel);
  EXPECT_EQ(AccidentalsOf(document, 2), std::vector<std::string>{c.sharpF});
}

// A cancel is expected where sharps or flats fall away, including a move from sharps to flats or
// back. More signs of the same kind, or a start from C major, cancel nothing. G major to E minor
// keeps the one sharp, yet the signature is still shown, with nothing to cancel.
const KeyChangeCase kKeyChanges[] = {
    {"ToCMajor", KeyCode::FromFifths(2, false), KeyCode::FromFifths(0, false), true, "2", "sharp"},
    {"ToFewerSharps", KeyCode::FromFifths(3, false), KeyCode::FromFifths(1, false), true, "3", ""},
    {"ToFewerFlats", KeyCode::FromFifths(-4, false), KeyCode::FromFifths(-1, false), true, "-4",
     "sharp"},
    {"FromSharpsToFlats", KeyCode::FromFifths(2, false), KeyCode::FromFifths(-3, false), true, "2",
     "sharp"},
    {"FromFlatsToSharps", KeyCode::FromFifths(-2, false), KeyCode::FromFifths(3, false), true, "-2",
     ""},
    {"ToMoreSharps", KeyCode::FromFifths(1, false), KeyCode::FromFifths(3, false), true, "", ""},
    {"ToMoreFlats", KeyCode::FromFifths(-1, false), KeyCode::FromFifths(-4, false), true, "",
     "sharp"},
    {"FromCMajor", KeyCode::FromFifths(0, false), KeyCode::FromFifths(-2, false), true, "",
     "sharp"},
    {"ToTheRelativeMinor", KeyCode::FromFifths(1, false), KeyCode::FromFifths(1, true), true, "",
     ""},
    // A key with no readable form shows no signature: the old one still holds.
    {"ToAKeyWithNoReadableForm", KeyCode::FromFifths(2, false), 0x0200, false, "", ""},
};

INSTANTIATE_TEST_SUITE_P(ScoreEngraving, KeyChanges, ::testing::ValuesIn(kKeyChanges),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace hostprogram
