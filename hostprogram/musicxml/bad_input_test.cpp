// Guards the messages of scores that cannot be read or named: each names the
// file and the place, so that the user can find what is wrong. Numbers that
// the document cannot hold are refused, never wrapped, and so are notes that
// MusicXML does not allow, which could only be half written back.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "hostprogram/common/ProgramError.h"
#include "hostprogram/musicxml/MusicXmlFixture.h"

namespace hostprogram {
namespace {

// One unreadable score with the fragments its message must contain. The rows of kBadScores fill
// the fields by position, so their order matters.
struct BadScore {
  // Also becomes part of the test's name, so it has to be unique among the rows and made of
  // characters GoogleTest allows there, such as letters and digits.
  const char* what;
  std::string text;
  std::vector<std::string> said;  // parts of the message
};

// A score of one part whose measure 4 holds body, from line 2 on.
std::string OnePart(const std::string& body) {
  return "<score-partwise><part-list><score-part id=\"P\"><part-name>Oboe</part-name>"
         "</score-part></part-list><part id=\"P\"><measure number=\"4\">\n" +
         body + "\n</measure></part></score-partwise>";
}

// Takes the inner markup of the pitch element, so that a row can pass in wrong or doubled
// children. The duration counts divisions, of which a quarter note has one until the body sets
// another number.
std::string Note(const std::string& pitch, const std::string& duration = "1") {
  return "<note><pitch>" + pitch + "</pitch><duration>" + duration + "</duration></note>";
}

// A valid pitch, for rows where something other than the pitch is at fault.
const char* const kC4 = "<step>C</step><octave>4</octave>";

// Some rows depend on their exact numbers. The transposition of -2 steps and -3 semitones adds 7 *
// -3 - 12 * -2 = 3 fifths, so a written key of 6 sounds as 9. The two large divisions are
// neighbours and share no factor, so their least common multiple is their product. The note of
// 90000 divisions is only 30000 quarters long, but the note beside it needs thirds of a quarter,
// and 90000 of those exceed 16 bits. Each forward of 2000000000 would fit a signed 32-bit
// position; the two together do not.
const BadScore kBadScores[] = {
    {"MalformedXml",
     "<score-partwise>\n<part-list>\n<part>\n</score-partwise>",
     {"bad.musicxml:4:", "malformed XML"}},
    {"NotAScore", "<html/>", {"bad.musicxml", "not a MusicXML score"}},
    {"PartMissingFromPartList",
     "<score-partwise><part-list/><part id=\"X\"><measure number=\"1\"/></part></score-partwise>",
     {"bad.musicxml:1", "part X has no entry in the part list"}},
    {"MicrotonalAlteration",
     "<score-partwise><part-list><score-part id=\"P\"/></part-list><part id=\"P\"><measure "
     "number=\"1\">\n<note><pitch><step>C</step><alter>0.5</alter><octave>4</octave></pitch>"
     "<duration>1</duration></note></measure></part></score-partwise>",
     {"bad.musicxml:2", "microtonal"}},
    {"OctaveBeyondMusicXmls",
     OnePart(Note("<step>C</step><octave>10</octave>")),
     {"bad.musicxml:2", "part P measure 4", "<octave> '10' is not a whole number from 0 to 9"}},
    {"OctaveBeyondSixtyFourBits",
     OnePart(Note("<step>C</step><octave>99999999999999999999</octave>")),
     {"bad.musicxml:2", "<octave> '99999999999999999999' is not a whole number"}},
    {"OctaveWithAnExponent",
     OnePart(Note("<step>C</step><octave>4e0</octave>")),
     {"bad.musicxml:2", "<octave> '4e0' is not a whole number"}},
    {"AlterationBeyondThreeSemitones",
     OnePart(Note("<step>C</step><alter>4</alter><octave>4</octave>")),
     {"bad.musicxml:2", "<alter> '4' is not a whole number from -3 to 3"}},
    {"KeyBeyondSevenFifths",
     OnePart("<attributes><key><fifths>8</fifths></key></attributes>" + Note(kC4)),
     {"bad.musicxml:2", "part P measure 4", "<fifths> '8' is not a whole number from -7 to 7"}},
    {"ConcertKeyBeyondSevenFifths",
     OnePart("<attributes><key><fifths>6</fifths></key><transpose><diatonic>-2</diatonic>"
             "<chromatic>-3</chromatic></transpose></attributes>" +
             Note(kC4)),
     {"bad.musicxml:1", "part P (Oboe) staff 1 measure 4", "written a minor 3rd higher",
      "sounds in a key of 9 fifths"}},
    {"TranspositionInQuarterTones",
     OnePart("<attributes><transpose><chromatic>-1.5</chromatic></transpose></attributes>" +
             Note(kC4)),
     {"bad.musicxml:2", "<chromatic> '-1.5' is not a whole number from -96 to 96"}},
    {"DivisionsOfNone",
     OnePart("<attributes><divisions>0</divisions></attributes>" + Note(kC4)),
     {"bad.musicxml:2", "divisions '0' is not a positive whole number"}},
    {"DivisionsWithAnExponent",
     OnePart("<attributes><divisions>1e3</divisions></attributes>" + Note(kC4)),
     {"bad.musicxml:2", "divisions '1e3' is not a positive whole number"}},
    {"DivisionsWithoutACommonMultiple",
     OnePart("<attributes><divisions>2147483647</divisions></attributes>" + Note(kC4) +
             "\n<attributes><divisions>2147483646</divisions></attributes>"),
     {"bad.musicxml:3", "no common multiple"}},
    {"NoteLongerThanAnyUnitHolds",
     OnePart(Note(kC4, "70000")),
     {"bad.musicxml:2", "<note> of 70000 divisions, longer than 65535 quarter notes"}},
    {"NoteTooLongForTheUnitsItsScoreNeeds",
     OnePart("<attributes><divisions>3</divisions></attributes>" + Note(kC4) + "\n" +
             Note(kC4, "90000")),
     {"bad.musicxml:3", "part P (Oboe) staff 1 measure 4",
      "a note too long for the host's 16-bit durations"}},
    {"ForwardPastThePositions",
     OnePart("<forward><duration>3000000000</duration></forward>" + Note(kC4)),
     {"bad.musicxml:2", "<forward> of 3000000000 divisions",
      "which the host's positions cannot hold"}},
    {"ForwardsAddingUpPastThePositions",
     OnePart("<forward><duration>2000000000</duration></forward>\n"
             "<forward><duration>2000000000</duration></forward>" +
             Note(kC4)),
     {"bad.musicxml:3", "a position past the host's range"}},
    {"NoteOfNoDuration",
     OnePart(Note(kC4, "0")),
     {"bad.musicxml:2", "part P (Oboe) staff 1 measure 4", "a note of no duration"}},
    {"NoteWithTwoPitches",
     OnePart("<note><pitch>" + std::string(kC4) + "</pitch><pitch>" + kC4 +
             "</pitch><duration>1</duration></note>"),
     {"bad.musicxml:2", "a <note> with more than one <pitch>"}},
    // A chord's further notes stand on its first note's staff and add no
    // staff to the part, which a command that takes one away would take out
    // of the score written back.
    {"ChordNoteOnAStaffThePartLacks",
     OnePart(Note(kC4) + "\n<note><chord/><pitch>" + kC4 +
             "</pitch><duration>1</duration><staff>2</staff></note>"),
     {"bad.musicxml:3", "part P has no staff 2"}},
    {"NoteWithPitchAndRest",
     OnePart("<note><pitch>" + std::string(kC4) + "</pitch><rest/><duration>1</duration></note>"),
     {"bad.musicxml:2", "more than one of <pitch>, <unpitched> and <rest>"}},
    {"PitchWithTwoSteps",
     OnePart(Note("<step>C</step><step>D</step><octave>4</octave>")),
     {"bad.musicxml:2", "a <pitch> with more than one <step>"}},
    {"ChordNoteAfterARest",
     OnePart("<note><rest/><duration>1</duration></note>\n<note><chord/><pitch>" +
             std::string(kC4) + "</pitch><duration>1</duration></note>"),
     {"bad.musicxml:3", "a pitch with <chord/> after a rest"}},
    {"NoteWithoutDuration",
     "<score-partwise><part-list><score-part id=\"P\"/></part-list><part id=\"P\"><measure "
     "number=\"3\"><note><pitch><step>C</step><octave>4</octave></pitch></note></measure></part>"
     "</score-partwise>",
     {"bad.musicxml:1", "part P measure 3", "duration"}},
};

// GoogleTest finds this function through the type's namespace and prints the row's name where it
// would otherwise dump the bytes of the struct.
void PrintTo(const BadScore& c, std::ostream* out) { *out << c.what; }

class BadInputTest : public MusicXmlFixture, public ::testing::WithParamInterface<BadScore> {};

// Writes the row's text to a scratch file, opens it and looks for each fragment anywhere in the
// message, so the wording between fragments is free to change.
TEST_P(BadInputTest, MessageNamesFileAndPlace) {
  const auto path = WriteScratch("bad.musicxml", GetParam().text);
  try {
    Open(path);
    // Reached only when Open returns, which means that a bad score was accepted. An exception of
    // another type is not caught below and fails the test through GoogleTest itself.
    FAIL() << "read without an error";
  } catch (const ProgramError& error) {
    for (const auto& part : GetParam().said) {
      // An expectation rather than an assertion, so that one run reports all the fragments that
      // are missing.
      EXPECT_NE(std::string(error.what()).find(part), std::string::npos)
          << "'" << part << "' not in: " << error.what();
    }
  }
}

// The last argument names each test after its row; without it the tests would carry only their
// index.
INSTANTIATE_TEST_SUITE_P(Scores, BadInputTest, ::testing::ValuesIn(kBadScores),
                         [](const auto& info) { return std::string(info.param.what); });

class BadNameTest : public MusicXmlFixture {
 protected:
  // Runs call and gives the message of the ProgramError it throws. A call that throws nothing
  // gives "no error", which makes the comparison in the test fail with readable text; other
  // exceptions pass through.
  static std::string MessageOf(const std::function<void()>& call) {
    try {
      call();
    } catch (const ProgramError& error) {
      return error.what();
    }
    return "no error";
  }
};

// Compares whole messages, so a change of wording, of the list of parts or of the ranges has to be
// made here as well.
TEST_F(BadNameTest, UnknownPartStaffAndMeasureAreNamed) {
  const auto& layout = Open(FixturePath("pickup.musicxml")).Layout();
  const std::string file = FixturePath("pickup.musicxml").string();
  EXPECT_EQ(MessageOf([&] { layout.FindStaves("P9"); }),
            file + ": no part with the id or name 'P9' (parts: S Soprano, A Alto)");
  // The part is asked for by its name, with the staff after the colon, while the message answers
  // with the part's id, A.
  EXPECT_EQ(MessageOf([&] { layout.FindStaves("Alto:2"); }),
            file + ": part A has no staff '2' (staves 1-1)");
  // The score's measures begin at 0, so 5 is the first number past its last measure, 4.
  EXPECT_EQ(MessageOf([&] { layout.FindMeasure("5"); }),
            file + ": measure 5 is not in the score (measures 0 to 4)");
}

TEST_F(BadNameTest, CompressedScoreWithoutItsRootFile) {
  // The archive holds the score as other.xml while its container names score.xml, so the lookup of
  // the root file fails before any score is parsed.
  const auto archive = WriteArchive("broken.mxl", "other.xml", "<score-partwise/>", "score.xml");
  EXPECT_EQ(MessageOf([&] { Open(archive); }),
            archive.string() +
                ": the root file score.xml that META-INF/container.xml names is missing from "
                "the archive");
}

TEST_F(BadNameTest, FileThatIsNoArchive) {
  // Plain XML under the compressed score's extension: the expected message shows that such a file
  // is treated as an archive and not read as the text it holds.
  const auto path = WriteScratch("plain.mxl", "<score-partwise/>");
  // Only this much of the message is fixed; whatever reason follows it is left open.
  EXPECT_NE(
      MessageOf([&] { Open(path); }).find(path.string() + ": not a readable compressed score"),
      std::string::npos);
}

}  // namespace
}  // namespace hostprogram
