// Guards how the host program names the staves of a MusicXML score where
// a user reads and types them: every staff shown with its number, name and
// part id, in the grids, the command lines, Changed: and Why: and in
// errors; staves picked by a part group's name or a part's name as a
// range, a name differing only in case, and a misspelt measure answered
// with the measure meant; the list of every staff; and what the reader
// has to tell, once a run, one short line each with --summary.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "hostprogram/cli/HostProgramRun.h"
#include "hostprogram/common/ProgramError.h"
#include "hostprogram/common/ScratchFolder.h"
#include "hostprogram/run/MusicXmlOpenedScore.h"
#include "hostprogram/run/PassageParser.h"

namespace hostprogram {
namespace {

using ::testing::HasSubstr;
using Range = PassageParser::Range;

// Four quarter notes of one pitch, on a staff and in a voice.
std::string Quarters(const char* step, int octave, int staff = 1, int voice = 1) {
  // A duration of 1 is a quarter note because Part declares one division to the quarter. A caller
  // that uses a second staff must also declare it in the part's attributes.
  std::string notes;
  for (int i = 0; i < 4; ++i) {
    notes += "<note><pitch><step>" + std::string(step) + "</step><octave>" +
             std::to_string(octave) + "</octave></pitch><duration>1</duration><voice>" +
             std::to_string(voice) + "</voice><type>quarter</type><staff>" + std::to_string(staff) +
             "</staff></note>";
  }
  return notes;
}

// Four quarters for the drum part. An unpitched note says where it is drawn, not how it sounds, so
// the reader leaves these out and says so in a notice that the tests expect.
std::string Drumming() {
  std::string notes;
  for (int i = 0; i < 4; ++i) {
    notes +=
        "<note><unpitched><display-step>C</display-step><display-octave>5</display-octave>"
        "</unpitched><duration>1</duration><type>quarter</type></note>";
  }
  return notes;
}

// A part of two measures, "X1" and "2", its attributes in the first.
std::string Part(const std::string& id, const std::string& attributes, const std::string& first,
                 const std::string& second) {
  // The first measure is labelled "X1", so tests can tell a measure's label from its position:
  // "X1-2" is the whole score. The divisions are given once and hold for the second measure too.
  return "<part id=\"" + id + "\"><measure number=\"X1\"><attributes><divisions>1</divisions>" +
         attributes + "</attributes>" + first + "</measure><measure number=\"2\">" + second +
         "</measure></part>";
}

// An entry of the part list. The id ties it to the Part of the same id, so the two must match.
// Both texts go in as they are and must not hold XML's special characters.
std::string ScorePart(const std::string& id, const std::string& name) {
  return "<score-part id=\"" + id + "\"><part-name>" + name + "</part-name></score-part>";
}

constexpr const char* kTreble = "<clef><sign>G</sign><line>2</line></clef>";
// The transposition leads from the written to the sounding note: one step and two semitones down.
// The program reports it from the other side, as "written a major 2nd higher".
constexpr const char* kClarinet =
    "<clef><sign>G</sign><line>2</line></clef>"
    "<transpose><diatonic>-1</diatonic><chromatic>-2</chromatic></transpose>";
// Four steps and seven semitones down, a perfect 5th, which is reported as "written a perfect 5th
// higher".
constexpr const char* kHorn =
    "<clef><sign>G</sign><line>2</line></clef>"
    "<transpose><diatonic>-4</diatonic><chromatic>-7</chromatic></transpose>";

// Staves 1 Flutes (FL), 2 Clarinet in Bb (CL) in the part group
// Woodwinds; 3 Horn 1 (H1), 4 Horn 2 (H2) in the part group Horns in F; 5
// and 6 the piano's; 7 Drums; 8 and 9 two violas. A grace note before the
// flutes' second measure.
std::string Ensemble() {
  // A grace note has no duration, so the four quarters after it still start at the beginning of
  // the measure. It is there to bring up the notice on grace notes.
  const std::string grace =
      "<note><grace/><pitch><step>D</step><octave>5</octave></pitch><voice>1</voice>"
      "<type>eighth</type></note>";
  // The backup of 4 goes back over the four quarters just written, so the lower staff sounds
  // together with the upper one. Without it those notes would come after the upper staff's.
  const std::string piano =
      Quarters("E", 4) + "<backup><duration>4</duration></backup>" + Quarters("C", 3, 2, 5);
  // Staves are numbered in the order of the parts, the piano taking two, so moving a part shifts
  // the numbers in nearly every expectation below. The name of the horns' group is broken over two
  // lines on purpose: the tests expect it as "Horns in F". Both groups may use number 1, since the
  // first is stopped before the second starts. The two violas share a name, so that only an id or
  // a number tells them apart.
  return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><score-partwise version=\"4.0\">") +
         "<part-list>"
         "<part-group type=\"start\" number=\"1\"><group-name>Woodwinds</group-name></part-group>" +
         ScorePart("FL", "Flutes") + ScorePart("CL", "Clarinet in Bb") +
         "<part-group type=\"stop\" number=\"1\"/>"
         "<part-group type=\"start\" number=\"1\"><group-name>Horns\n  in F</group-name>"
         "</part-group>" +
         ScorePart("H1", "Horn 1") + ScorePart("H2", "Horn 2") +
         "<part-group type=\"stop\" number=\"1\"/>" + ScorePart("PF", "Piano") +
         ScorePart("DR", "Drums") + ScorePart("VA1", "Viola") + ScorePart("VA2", "Viola") +
         "</part-list>" + Part("FL", kTreble, Quarters("C", 5), grace + Quarters("C", 5)) +
         Part("CL", kClarinet, Quarters("E", 5), Quarters("E", 5)) +
         Part("H1", kHorn, Quarters("G", 4), Quarters("G", 4)) +
         Part("H2", kHorn, Quarters("G", 4), Quarters("G", 4)) +
         Part("PF",
              "<staves>2</staves><clef number=\"1\"><sign>G</sign><line>2</line></clef>"
              "<clef number=\"2\"><sign>F</sign><line>4</line></clef>",
              piano, piano) +
         Part("DR", "<clef><sign>percussion</sign></clef>", Drumming(), Drumming()) +
         Part("VA1", "<clef><sign>C</sign><line>3</line></clef>", Quarters("A", 3),
              Quarters("A", 3)) +
         Part("VA2", "<clef><sign>C</sign><line>3</line></clef>", Quarters("A", 3),
              Quarters("A", 3)) +
         "</score-partwise>";
}

// Gives each test its own copy of the ensemble on disk, for a run of the whole program or for
// opening the score directly.
class MusicXmlStaves : public ::testing::Test {
 protected:
  // Puts the score in front of the test's own arguments; the list is taken by value because it is
  // added to.
  HostProgramRun Run(std::vector<std::string> arguments) const {
    arguments.insert(arguments.begin(), {"--score", score_});
    return HostProgramRun::With(arguments);
  }

  // Must be declared before score_, whose initializer writes into the folder.
  ScratchFolder folder_;
  std::string score_ = folder_.Write("ensemble.musicxml", Ensemble());
};

// Each line is expected whole in the run's standard output or error.
TEST_F(MusicXmlStaves, EveryStaffShowsItsNumberNameAndPartId) {
  // In the first case the clarinet's written E5 sounds a major 2nd lower, as D5; merged with the
  // flutes' C5 it reads D5+C5 at concert pitch. The group takes in staff 1, which is also the
  // source, so that staff is skipped. The others cover a name that two staves share, the id that
  // settles it, a percussion staff as the source, which is refused, and one in the destination,
  // which is only passed over.
  const struct {
    std::vector<std::string> arguments;
    int status;
    std::vector<std::string> lines;
  } cases[] = {
      {{"--source", "Flutes", "--source-measures", "X1", "--command", "merge", "--staves",
        "Woodwinds"},
       0,
       {"SET SOURCE: staff 1 Flutes (FL), measure X1", "1 Flutes (FL) | C5 C5 C5 C5",
        "MERGE: staves 1 Flutes (FL) to 2 Clarinet in Bb (CL), measure X1",
        "2 Clarinet in Bb (CL) [concert pitch] | D5+C5 D5+C5 D5+C5 D5+C5",
        "Changed: 2 Clarinet in Bb (CL) measure X1",
        "  layer 1: 2 Clarinet in Bb (CL) has the source's rhythm: rewritten",
        "  layer 1: 1 Flutes (FL) skipped: it is the source staff, and the destination overlaps "
        "the source"}},
      {{"--source", "Viola", "--command", "merge", "--staves", "Piano"},
       1,
       {"error: --source Viola: more than one staff answers to this name (8 Viola (VA1), 9 Viola "
        "(VA2)); give its number: 8 or 9"}},
      {{"--source", "VA1", "--command", "merge", "--staves", "Piano", "--summary"},
       0,
       {"MERGE: staves 5 Piano:1 (PF) to 6 Piano:2 (PF), measures X1-2",
        "  layer 1: 5 Piano:1 (PF), 6 Piano:2 (PF) have the source's rhythm: rewritten"}},
      {{"--source", "Drums", "--command", "merge", "--staves", "8"},
       1,
       {"error: SET SOURCE: staff 7 Drums (DR) is a percussion staff: it holds no pitches to "
        "take as the source"}},
      {{"--source", "Flutes", "--command", "merge", "--staves", "Drums-8", "--summary"},
       0,
       {"  layer 1: 7 Drums (DR) passed over: a percussion staff, which holds no pitches"}},
  };
  for (const auto& c : cases) {
    const HostProgramRun run = Run(c.arguments);
    EXPECT_EQ(run.status, c.status) << c.arguments.back() << "\n" << run.err;
    for (const auto& line : c.lines) {
      // The newlines on both sides make this a match of a whole line. An error is the first line
      // of err, so it gets its leading newline from the end of out, which is why out is put first.
      EXPECT_THAT(run.out + run.err, HasSubstr("\n" + line + "\n")) << run.out << run.err;
    }
  }
}

TEST_F(MusicXmlStaves, GroupsPartsAndCaseSlipsPickTheirStaves) {
  // The document is declared before the score and the parser built on it, so that it outlives
  // them.
  sim::Document document;
  const MusicXmlOpenedScore score(score_, document);
  const PassageParser parser(score, document);
  // A range holds its first and last staff, both included. Two names joined by a hyphen reach from
  // the first staff of one to the last of the other: Woodwinds is 1 to 2 and Horns in F is 3 to 4,
  // which gives 1 to 4. Spaces around the hyphen do not matter, nor does case, and "PF:2" picks
  // the second staff of a part.
  const struct {
    const char* text;
    Range expected;
  } cases[] = {
      {"Woodwinds", {1, 2}},
      {"horns in f", {3, 4}},
      {"Piano", {5, 6}},
      {"pf", {5, 6}},
      {"PF:2", {6, 6}},
      {"Woodwinds-Horns in F", {1, 4}},
      {"Horns in F - Drums", {3, 7}},
      {"flutes", {1, 1}},
      {"cl", {2, 2}},
      {"va2", {9, 9}},
  };
  for (const auto& c : cases) EXPECT_EQ(parser.Staves("--staves", c.text), c.expected) << c.text;
}

TEST_F(MusicXmlStaves, MisspeltNamesAreAnsweredWithTheNameMeant) {
  sim::Document document;
  const MusicXmlOpenedScore score(score_, document);
  const PassageParser parser(score, document);
  // Shared by the staff cases, since the message lists every staff before it suggests a name.
  const std::string staves =
      "(its staves: 1 Flutes (FL), 2 Clarinet in Bb (CL), 3 Horn 1 (H1), 4 Horn 2 (H2), 5 Piano:1 "
      "(PF), 6 Piano:2 (PF), 7 Drums (DR), 8 Viola (VA1), 9 Viola (VA2))";
  // The flag picks the parser's method: staves when true, measures when false. Unlike staff names,
  // a measure that differs only in case is refused, with the right one suggested. For a range the
  // message quotes the whole text as typed but names only the end that failed, and "3" is near to
  // nothing, so it gets no suggestion.
  const struct {
    bool staves;
    const char* text;
    std::string message;
  } cases[] = {
      {true, "Wodwinds",
       "--staves Wodwinds: the score has no staff \"Wodwinds\" " + staves +
           "; did you mean Woodwinds?"},
      {true, "Pianp",
       "--staves Pianp: the score has no staff \"Pianp\" " + staves + "; did you mean Piano?"},
      {false, "x1",
       "--measures x1: the score has no measure \"x1\" (its measures: X1-2); did you mean X1?"},
      {false, "x1-2",
       "--measures x1-2: the score has no measure \"x1\" (its measures: X1-2); "
       "did you mean X1?"},
      {false, "3", "--measures 3: the score has no measure \"3\" (its measures: X1-2)"},
  };
  for (const auto& c : cases) {
    try {
      if (c.staves) {
        parser.Staves("--staves", c.text);
      } else {
        parser.Measures("--measures", c.text);
      }
      // Reached only when the parser accepts the text. An exception of another type is not caught
      // here and fails the test as well.
      ADD_FAILURE() << c.text << " was taken";
    } catch (const ProgramError& error) {
      // The message has no "error: " in front, as it is taken straight from the exception and not
      // from a run's output.
      EXPECT_EQ(std::string(error.what()), c.message);
    }
  }
}

// The group's parts are listed together, but the file puts the clarinet
// between them; and two groups of one name.
TEST(MusicXmlGroups, AGroupWhoseStavesAreApartOrWhoseNameIsSharedIsRefused) {
  // The part list puts the two horns together, but the parts follow as H1, CL, H2, OB, and it is
  // their order that numbers the staves. The Horns group so holds staves 1 and 3, with the
  // clarinet on 2 between them. The groups "Reeds" and "reeds" differ only in case, which is
  // ignored, so either name means both.
  const std::string score =
      std::string("<score-partwise version=\"4.0\"><part-list>") +
      "<part-group type=\"start\" number=\"1\"><group-name>Horns</group-name></part-group>" +
      ScorePart("H1", "Horn 1") + ScorePart("H2", "Horn 2") +
      "<part-group type=\"stop\" number=\"1\"/>"
      "<part-group type=\"start\" number=\"1\"><group-name>Reeds</group-name></part-group>" +
      ScorePart("CL", "Clarinet") +
      "<part-group type=\"stop\" number=\"1\"/>"
      "<part-group type=\"start\" number=\"2\"><group-name>reeds</group-name></part-group>" +
      ScorePart("OB", "Oboe") + "<part-group type=\"stop\" number=\"2\"/></part-list>" +
      Part("H1", kTreble, Quarters("G", 4), Quarters("G", 4)) +
      Part("CL", kTreble, Quarters("G", 4), Quarters("G", 4)) +
      Part("H2", kTreble, Quarters("G", 4), Quarters("G", 4)) +
      Part("OB", kTreble, Quarters("G", 4), Quarters("G", 4)) + "</score-partwise>";
  const ScratchFolder folder;
  sim::Document document;
  const MusicXmlOpenedScore opened(folder.Write("apart.musicxml", score), document);
  const PassageParser parser(opened, document);
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"Horns",
       "--staves Horns: the part group's staves (1 Horn 1 (H1), 3 Horn 2 (H2)) are not next to "
       "each other in score order, and a selection takes staves next to each other; name them "
       "one at a time"},
      {"Reeds",
       "--staves Reeds: more than one group of staves answers to this name (the part group of 2 "
       "Clarinet (CL), the part group of 4 Oboe (OB)); name the staves instead"},
  };
  for (const auto& c : cases) {
    try {
      parser.Staves("--staves", c.text);
      ADD_FAILURE() << c.text << " was taken";
    } catch (const ProgramError& error) {
      EXPECT_EQ(std::string(error.what()), c.message);
    }
  }
  // Naming the two ends is still allowed, and takes the clarinet's staff between them along.
  EXPECT_EQ(parser.Staves("--staves", "Horn 1-Horn 2"), (Range{1, 3}));
}

TEST_F(MusicXmlStaves, TheListOfStavesGivesEachStaffAndTheGroups) {
  const HostProgramRun run = Run({"--list-staves", "--summary"});
  EXPECT_EQ(run.status, 0) << run.err;
  // Compares the whole output, so an extra notice or a changed column width fails it. The notices
  // come before the table, in their short form. The piano is the one part with a line of its own
  // at the end, as no other part has more than one staff.
  EXPECT_EQ(
      run.out,
      "left out grace notes\n"
      "left out unpitched notes\n"
      "2 Clarinet in Bb (CL) transposes (written a major 2nd higher)\n"
      "3 Horn 1 (H1) transposes (written a perfect 5th higher)\n"
      "4 Horn 2 (H2) transposes (written a perfect 5th higher)\n"
      "staff | part | name           | transposes                   | clef       | percussion\n"
      "1     | FL   | Flutes         | -                            | treble     | no\n"
      "2     | CL   | Clarinet in Bb | written a major 2nd higher   | treble     | no\n"
      "3     | H1   | Horn 1         | written a perfect 5th higher | treble     | no\n"
      "4     | H2   | Horn 2         | written a perfect 5th higher | treble     | no\n"
      "5     | PF   | Piano:1        | -                            | treble     | no\n"
      "6     | PF   | Piano:2        | -                            | bass       | no\n"
      "7     | DR   | Drums          | -                            | percussion | yes\n"
      "8     | VA1  | Viola          | -                            | alto       | no\n"
      "9     | VA2  | Viola          | -                            | alto       | no\n"
      "part group Woodwinds: staves 1, 2\n"
      "part group Horns in F: staves 3, 4\n"
      "part Piano (PF): staves 5, 6\n");
}

// Whatever the run does, each notice comes once, before anything else; with
// --summary in its short form alone.
TEST_F(MusicXmlStaves, TheReadersNoticesComeOnceARun) {
  // The same merge is run with and without --summary, so the two differ in nothing else.
  const std::vector<std::string> merge{"--source", "Flutes", "--command", "merge", "--staves", "2"};
  std::vector<std::string> mergeSummary = merge;
  mergeSummary.push_back("--summary");
  // The cases cover a run with no command, one with a command and one that lists the staves; brief
  // says which form of the notices to expect.
  const struct {
    std::vector<std::string> arguments;
    bool brief;
  } cases[] = {
      {{}, false},          {{"--summary"}, true},      {merge, false},
      {mergeSummary, true}, {{"--list-staves"}, false},
  };
  // The long form is the short one with this added, so the short text is also found inside a long
  // notice.
  const std::string tail =
      ": the commands and the grids take it at concert pitch, and its changed notes are written "
      "back at its written pitch";
  for (const auto& c : cases) {
    const HostProgramRun run = Run(c.arguments);
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string clarinet =
        "2 Clarinet in Bb (CL) transposes (written a major 2nd higher)" + (c.brief ? "" : tail);
    const std::string grace =
        std::string("left out grace notes") +
        (c.brief ? "" : ": the commands do not see them, and they stay as they are in the file");
    // Searching backwards from position 0 can match only at the very start, so this asks that the
    // output begin with the grace note notice. The newline after it shows that nothing follows the
    // form expected.
    EXPECT_EQ(run.out.rfind(grace + "\n", 0), 0u) << run.out;
    // The horn's notice is cut short before its interval, so one text serves both forms.
    for (const auto& notice : {clarinet, grace, std::string("3 Horn 1 (H1) transposes")}) {
      size_t count = 0;
      // Moves on by one character after each find, so every further copy would be counted.
      for (size_t at = run.out.find(notice); at != std::string::npos;
           at = run.out.find(notice, at + 1)) {
        ++count;
      }
      EXPECT_EQ(count, 1u) << notice << " in\n" << run.out;
    }
    // The count alone would accept a long notice where the short one is due, as the one begins
    // with the other; the newline right after it rules that out.
    EXPECT_THAT(run.out, HasSubstr("\n" + clarinet + "\n"));
  }
}

}  // namespace
}  // namespace hostprogram
