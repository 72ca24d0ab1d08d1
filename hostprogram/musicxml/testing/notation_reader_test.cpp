// Guards the tests' notation reader: hand-written measures that misread or
// read right under the reading rule of accidentals (keys, signs that hold
// to the measure's end, voices read together, ties over the barline, grace
// notes), broken ties and slurs, marks a chord note must not carry,
// rhythm that the notes' types must show, pitches on percussion staves, and
// faults the input has already, which are not the writer's.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "hostprogram/musicxml/testing/NotationReader.h"

namespace hostprogram {
namespace {

// A note of a quarter at six divisions to the quarter: "Bb4" and what else
// the note holds.
std::string Note(const std::string& name, const std::string& more = "") {
  // The name is cut by position: the first character is the step, the last the octave, and what
  // lies between are the signs. "Bb4" gives B, "b" and 4, while "C5" leaves no signs and so gets
  // no alter. The octave must therefore be a single digit.
  std::string pitch = "<step>" + name.substr(0, 1) + "</step>";
  const std::string signs = name.substr(1, name.size() - 2);
  if (!signs.empty()) {
    // The first sign gives the direction and the number of signs the size: "b" gives -1, "##"
    // gives 2. Without the cast, negating the unsigned size would wrap round to a huge number. An
    // 'x' would count as one semitone here, unlike in the names ScoreNotes writes.
    pitch += "<alter>" + std::to_string(signs[0] == 'b' ? -int(signs.size()) : int(signs.size())) +
             "</alter>";
  }
  pitch += "<octave>" + name.substr(name.size() - 1) + "</octave>";
  // A duration of 6 is a quarter only under the divisions that Score sets.
  return "<note><pitch>" + pitch + "</pitch><duration>6</duration>" + more + "</note>";
}

// Adds the type that agrees with the duration, so that a case about something else does not trip
// over the rhythm. Note is called directly where the type is missing or wrong on purpose.
std::string Typed(const std::string& name, const std::string& more = "") {
  return Note(name, "<type>quarter</type>" + more);
}

// A one-part score of two measures under a key, its first measure starting
// with the divisions and the key.
std::string Score(int fifths, const std::string& first, const std::string& second) {
  // Divisions and key stand in the first measure alone, so the second relies on their carrying
  // over. The measure texts go in unescaped and must be well-formed elements. A case can begin its
  // first measure with more attributes, as KeyOfOneStaff does to give staff 2 a key of its own.
  return "<score-partwise><part-list><score-part id=\"P1\"><part-name>P</part-name></score-part>"
         "</part-list><part id=\"P1\"><measure number=\"1\"><attributes><divisions>6</divisions>"
         "<key><fifths>" +
         std::to_string(fifths) + "</fifths></key></attributes>" + first +
         "</measure><measure number=\"2\">" + second + "</measure></part></score-partwise>";
}

// One case of the table. The same fifths go into both scores, so these differ only in what their
// measures hold. GoogleTest takes the name from what, which must therefore be unique and made of
// letters, digits or underscores.
struct Reading {
  const char* what;
  int fifths;
  std::string input[2];    // the input's two measures
  // The measure that changes need not be the one with the problem: BrokenTie alters only the
  // second measure, but the tie left without its stop starts in the first.
  std::string written[2];  // the written score's
  // Compared as a whole list, so wording and order count. TieToAnotherPitch expects the unmatched
  // stop of measure 2 ahead of the unmatched start of measure 1. An empty list demands that
  // nothing is reported.
  std::vector<std::string> problems;
};

// These strings must stay above kReadings: objects at namespace scope in one file are initialised
// in the order of their definitions, and the table is built from them.
const std::string kSharp = "<accidental>sharp</accidental>";
const std::string kNatural = "<accidental>natural</accidental>";
// Fills a measure that a case is not about; having no pitch, it can neither misread nor take part
// in a tie.
const std::string kRest = "<note><rest/><duration>6</duration><type>quarter</type></note>";

// Times decide several cases. In VoicesReadTogetherInTime two quarters lead to 12 divisions, the
// backup returns to 0 and the forward goes to 6, so the F4 of voice 2 comes after the F#4 at 0 and
// reads as F#4. In SignOfALaterVoiceNoteDoesNotHoldBefore the F4 is at 0 and the sign at 6, so it
// reads right. In DottedAndTupletLengths 9 of 6 divisions are 1.5 quarters, a dotted quarter, and
// 2 of 6 are 1/3, an eighth of 1/2 times 2/3.
const Reading kReadings[] = {
    {"NaturalWithoutItsSign",
     -1,
     {Typed("C5"), kRest},
     {Typed("B4"), kRest},
     {"part P1 measure 1: note 1 (B4) reads as Bb4"}},
    {"NaturalShown", -1, {Typed("C5"), kRest}, {Typed("B4", kNatural), kRest}, {}},
    {"SignHoldsToTheMeasuresEnd",
     0,
     {Typed("C4") + Typed("C4") + Typed("C4"), kRest},
     {Typed("F#4", kSharp) + Typed("F#4") + Typed("F4"), kRest},
     {"part P1 measure 1: note 3 (F4) reads as F#4"}},
    {"VoicesReadTogetherInTime",
     0,
     {Typed("C4") + Typed("C4"), kRest},
     {Typed("F#4", kSharp + "<voice>1</voice>") + Typed("G4", "<voice>1</voice>") +
          "<backup><duration>12</duration></backup><forward><duration>6</duration></forward>" +
          Typed("F4", "<voice>2</voice>"),
      kRest},
     {"part P1 measure 1: note 3 (F4) reads as F#4"}},
    {"SignOfALaterVoiceNoteDoesNotHoldBefore",
     0,
     {Typed("C4") + Typed("C4"), kRest},
     {Typed("G4", "<voice>1</voice>") + Typed("F#4", kSharp + "<voice>1</voice>") +
          "<backup><duration>12</duration></backup>" + Typed("F4", "<voice>2</voice>"),
      kRest},
     {}},
    {"GraceNoteComesBeforeItsNote",
     0,
     {Typed("C4"), kRest},
     {"<note><grace/><pitch><step>F</step><alter>1</alter><octave>4</octave></pitch>"
      "<type>eighth</type>" +
          kSharp + "</note>" + Typed("F4"),
      kRest},
     {"part P1 measure 1: note 2 (F4) reads as F#4"}},
    {"TiedOverTheBarlineNeedsNoSign",
     0,
     {Typed("C4"), Typed("C4")},
     {Typed("F#4", kSharp + "<tie type=\"start\"/>"), Typed("F#4", "<tie type=\"stop\"/>")},
     {}},
    {"KeyOfOneStaff",
     0,
     {"<attributes><staves>2</staves><key number=\"2\"><fifths>-1</fifths></key></attributes>" +
          Typed("C5") + Typed("C5", "<staff>2</staff>"),
      kRest},
     {"<attributes><staves>2</staves><key number=\"2\"><fifths>-1</fifths></key></attributes>" +
          Typed("B4") + Typed("B4", "<staff>2</staff>"),
      kRest},
     {"part P1 measure 1: note 2 (B4) reads as Bb4"}},
    {"InputsOwnMisreadingIsNotCounted",
     -1,
     {Typed("B4") + Typed("C5"), kRest},
     {Typed("B4") + Typed("D5"), kRest},
     {}},
    {"MisreadingBeyondTheInputsIsCounted",
     -1,
     {Typed("B4") + Typed("C5"), kRest},
     {Typed("B4") + Typed("B4"), kRest},
     {"part P1 measure 1: note 2 (B4) reads as Bb4"}},
    {"BrokenTie",
     0,
     {Typed("D4", "<tie type=\"start\"/>"), Typed("D4", "<tie type=\"stop\"/>")},
     {Typed("D4", "<tie type=\"start\"/>"), Typed("E4")},
     {"part P1 measure 1: note 1 (D4): its <tie type=\"start\"/> has no stop on a later D4 of "
      "staff 1"}},
    {"TiedWithoutItsStart",
     0,
     {Typed("C4"), Typed("D4")},
     {Typed("C4"), Typed("D4", "<notations><tied type=\"stop\"/></notations>")},
     {"part P1 measure 2: note 1 (D4): its <tied type=\"stop\"/> ends nothing: no earlier D4 of "
      "staff 1 starts it"}},
    {"TieToAnotherPitch",
     0,
     {Typed("C4"), Typed("D4")},
     {Typed("C4", "<tie type=\"start\"/>"), Typed("D4", "<tie type=\"stop\"/>")},
     {"part P1 measure 2: note 1 (D4): its <tie type=\"stop\"/> ends nothing: no earlier D4 of "
      "staff 1 starts it",
      "part P1 measure 1: note 1 (C4): its <tie type=\"start\"/> has no stop on a later C4 of "
      "staff 1"}},
    {"SlursPairByNumber",
     0,
     {Typed("C4"), Typed("D4")},
     {Typed("C4", "<notations><slur number=\"2\" type=\"start\"/></notations>"),
      Typed("D4", "<notations><slur type=\"stop\"/></notations>")},
     {"part P1 measure 2: note 1 (D4): its <slur number=\"1\" type=\"stop\"/> ends nothing: no "
      "earlier note starts it",
      "part P1 measure 1: note 1 (C4): its <slur number=\"2\" type=\"start\"/> has no stop on a "
      "later note"}},
    {"SlurEndsOnALaterNote",
     0,
     {Typed("C4"), Typed("D4")},
     {Typed("C4", "<notations><slur type=\"start\"/></notations>"),
      Typed("D4", "<notations><slur type=\"stop\"/></notations>")},
     {}},
    {"SlurOnARest",
     0,
     {Typed("C4", "<notations><slur type=\"start\"/></notations>"),
      Typed("D4", "<notations><slur type=\"stop\"/></notations>")},
     {Typed("C4", "<notations><slur type=\"start\"/></notations>"),
      "<note><rest/><duration>6</duration><type>quarter</type><notations><slur type=\"stop\"/>"
      "</notations></note>"},
     {"part P1 measure 2: note 1 (rest): its <slur number=\"1\" type=\"stop\"/> is on a rest"}},
    {"ChordNoteCarriesTheChordsMarks",
     0,
     {Typed("C4", "<beam number=\"1\">begin</beam>"), kRest},
     {Typed("C4", "<beam number=\"1\">begin</beam>") +
          Typed("E4", "<chord/><stem>up</stem><beam number=\"1\">begin</beam><lyric/>"),
      kRest},
     {"part P1 measure 1: note 2 (E4) is a <chord/> note with <beam>",
      "part P1 measure 1: note 2 (E4) is a <chord/> note with <lyric>",
      "part P1 measure 1: note 2 (E4) is a <chord/> note with <stem>"}},
    {"InstrumentWithoutId",
     0,
     {Typed("C4", "<instrument id=\"P1-I1\"/>"), kRest},
     {Typed("D4", "<instrument/>"), kRest},
     {"part P1 measure 1: note 1 (D4) has an <instrument> without id"}},
    {"NoteWithoutType",
     0,
     {Typed("C4"), kRest},
     {Note("D4"), kRest},
     {"part P1 measure 1: note 1 (D4) has no <type>"}},
    {"UntypedFileNeedsNoType", 0, {Note("C4"), Note("C4")}, {Note("D4"), Note("C4")}, {}},
    {"TypeThatGivesAnotherLength",
     0,
     {Typed("C4"), kRest},
     {Note("D4", "<type>half</type>"), kRest},
     {"part P1 measure 1: note 1 (D4): its <type>half</type> with 0 dots lasts 2 quarter notes, "
      "its <duration> 1"}},
    {"DottedAndTupletLengths",
     0,
     {Typed("C4"), kRest},
     {"<note><pitch><step>D</step><octave>4</octave></pitch><duration>9</duration>"
      "<type>quarter</type><dot/></note><note><pitch><step>E</step><octave>4</octave></pitch>"
      "<duration>2</duration><type>eighth</type><time-modification><actual-notes>3</actual-notes>"
      "<normal-notes>2</normal-notes></time-modification></note>",
      kRest},
     {}},
    {"PitchUnderAPercussionClef",
     0,
     {"<attributes><clef><sign>percussion</sign></clef></attributes>" + Typed("C4"), kRest},
     {"<attributes><clef><sign>percussion</sign></clef></attributes>" + Typed("D4"), kRest},
     {"part P1 measure 1: note 1 (D4) has a <pitch> on percussion staff 1"}},
    {"PitchOnAStaffOfUnpitchedNotes",
     0,
     {"<note><unpitched><display-step>E</display-step><display-octave>4</display-octave>"
      "</unpitched><duration>6</duration><type>quarter</type></note>",
      kRest},
     {Typed("E4"), kRest},
     {"part P1 measure 1: note 1 (E4) has a <pitch> on percussion staff 1"}},
};

// GoogleTest finds this through the namespace of Reading, so it must stay beside the type. Without
// it a failure would show the struct as raw bytes.
void PrintTo(const Reading& c, std::ostream* out) { *out << c.what; }

class NotationReaderTest : public ::testing::TestWithParam<Reading> {};

TEST_P(NotationReaderTest, FindsWhatReadsWrong) {
  const Reading& c = GetParam();
  // The written score comes first and the input second. Both are strings, so the compiler would
  // not notice a swap, which would look for faults in the wrong score.
  EXPECT_EQ(NotationReader::Problems(Score(c.fifths, c.written[0], c.written[1]),
                                     Score(c.fifths, c.input[0], c.input[1])),
            c.problems);
}

// The last argument names each test after its case, as in
// Cases/NotationReaderTest.FindsWhatReadsWrong/BrokenTie, instead of by its index.
INSTANTIATE_TEST_SUITE_P(Cases, NotationReaderTest, ::testing::ValuesIn(kReadings),
                         [](const auto& info) { return std::string(info.param.what); });

// A fault in a measure the writer left alone is the input's.
TEST(NotationReader, UnchangedScoreReadsRight) {
  // Both measures hold a fault: B4 under one flat reads as Bb4, and the tie has no stop. They go
  // unreported because the same text is passed as input.
  const std::string score = Score(-1, Typed("B4"), Typed("C4", "<tie type=\"start\"/>"));
  EXPECT_TRUE(NotationReader::Problems(score, score).empty());
}

TEST(NotationReader, WrittenScoreThatIsNoXml) {
  // Serves as the sound input, so that the one problem expected comes from the written score.
  const std::string score = Score(0, Typed("C4"), kRest);
  // The root is opened but not closed. The failure must come back as an entry of the list, not as
  // an exception, and its last words are pugixml's own description, so a change of that wording
  // fails this test.
  EXPECT_EQ(NotationReader::Problems("<score-partwise>", score),
            (std::vector<std::string>{"the written score: no XML: Start-end tags mismatch"}));
}

TEST(NotationReader, LostMeasureIsNamed) {
  const std::string score = Score(0, Typed("C4"), kRest);
  std::string shorter = score;
  // Cuts from the start of measure 2 up to the part's closing tag, which leaves well-formed XML
  // with one measure. The search strings must match what Score writes: if the measure's tag were
  // not found, erase would throw.
  shorter.erase(shorter.find("<measure number=\"2\">"),
                shorter.find("</part>") - shorter.find("<measure number=\"2\">"));
  // The loss is told once for the part, with both counts, and the unchanged first measure adds
  // nothing.
  EXPECT_EQ(NotationReader::Problems(shorter, score),
            (std::vector<std::string>{"part P1: the written score has 1 measures, its input 2"}));
}

}  // namespace
}  // namespace hostprogram
