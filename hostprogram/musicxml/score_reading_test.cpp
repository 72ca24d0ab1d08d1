// Guards what the module is given: staves per part staff, measures in file
// order, keys per measure and independent cell keys where staves differ,
// transposing parts at concert pitch, entries per voice in layers (voices
// beyond them left out), durations and positions in a unit that holds them,
// with backup and forward, chords, rests and tuplets, and the notes left
// out.
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "host/HostAbi.h"
#include "hostprogram/musicxml/MusicXmlFixture.h"
#include "simhost/PitchSpelling.h"

namespace hostprogram {
namespace {

// Base of the plain tests and of the two parameterised suites below. The inherited Open reads a
// score file into doc(), and the tests then ask either doc() or the score that Open returns.
class ScoreReadingTest : public MusicXmlFixture {
 protected:
  // "duration@position names" for each entry of a cell.
  std::vector<std::string> Timeline(sim::CellAddress cell) {
    // EntryNames and Entries are two views of one cell, matched here by index, so both must give
    // one item per entry in the same order. A cell address reads staff, measure, layer, with
    // staves and measures counted from 1 and layers from 0. A cell without entries gives an empty
    // list.
    std::vector<std::string> lines;
    const auto names = doc().EntryNames(cell);
    const auto& entries = doc().Entries(cell);
    for (size_t i = 0; i < entries.size(); ++i) {
      // Positions count from the start of the measure, in the same unit as the durations. At 1024
      // to a quarter note, a quarter on the second beat reads "1024@1024".
      lines.push_back(std::to_string(entries[i].duration) + "@" +
                      std::to_string(entries[i].measurePosition) + " " + names[i]);
    }
    return lines;
  }
};

TEST_F(ScoreReadingTest, ChoraleGivesOneStaffPerPartInOrder) {
  auto& score = Open(FixturePath("chorale.musicxml"));
  EXPECT_EQ(doc().ScoreOrder(), (std::vector<uint16_t>{1, 2, 3, 4}));
  EXPECT_EQ(doc().MeasureCount(), 3);
  // Key numbers count fifths: 1 is one sharp. Flats wrap round in the low byte, so one flat is
  // 0xFF and three flats are 0xFD in the tests below.
  for (uint16_t m = 1; m <= 3; ++m) EXPECT_EQ(doc().KeyOf(m), 1) << "G major in measure " << m;
  // With the same key on every staff the measure's key is enough, and the flag for a cell's own
  // key has to stay clear.
  EXPECT_EQ(doc().StaffFlagsAt(2, 1, 0) & hostabi::kStaffIndependentKeys, 0);
  EXPECT_EQ(Timeline({1, 1, 0}), (std::vector<std::string>{"1024@0 G4", "1024@1024 G4",
                                                           "1024@2048 F#4", "1024@3072 E4"}));
  EXPECT_EQ(Timeline({2, 2, 0}), (std::vector<std::string>{"1024@0 A3", "1024@1024 B3",
                                                           "1024@2048 C#4", "1024@3072 D4"}));
  EXPECT_EQ(Timeline({4, 3, 0}), (std::vector<std::string>{"4096@0 D3"}));
  // pitchWord2 holds the alteration relative to the key in effect, not the accidental itself: F
  // sharp under one sharp gives 0, C sharp under the same key gives 1.
  EXPECT_EQ(doc().Entries({1, 1, 0})[2].notes[0].pitchWord2, 0) << "F sharp is the key's own";
  EXPECT_EQ(doc().Entries({2, 2, 0})[2].notes[0].pitchWord2, 1) << "C sharp is raised in G";
  EXPECT_EQ(score.Layout().DescribeStaff(3), "part P3 (Tenor) staff 1");
  EXPECT_TRUE(score.LeftOut().empty());
}

TEST_F(ScoreReadingTest, PianoStavesVoicesBackupForwardChordsAndTuplets) {
  auto& score = Open(FixturePath("piano.musicxml"));
  EXPECT_EQ(doc().ScoreOrder(), (std::vector<uint16_t>{1, 2}));
  // The unit here is finer than 1024 to a quarter so that the triplet in staff 2 comes out whole:
  // a quarter lasts 3072 and the four of them end at 12288.
  EXPECT_EQ(Timeline({1, 1, 0}), (std::vector<std::string>{"3072@0 F#4", "3072@3072 F#4",
                                                           "3072@6144 G4", "3072@9216 A4"}));
  EXPECT_EQ(Timeline({1, 1, 1}), (std::vector<std::string>{"6144@0 D4", "6144@6144 D4"}));
  // The second voice sounds for the first half of the measure only. A forward moves the position
  // without leaving a rest behind, so the cell ends after one entry.
  EXPECT_EQ(Timeline({1, 2, 1}), (std::vector<std::string>{"6144@0 C#4"})) << "forward is no entry";
  EXPECT_EQ(Timeline({2, 1, 0}), (std::vector<std::string>{"6144@0 D3 A3", "6144@6144 D3 A3"}))
      << "voice 5 is the first voice of staff 2";
  // Three triplet notes of 1024 fill one quarter: 6144 + 3 * 1024 = 9216, which is where the rest
  // begins. Chord notes share one entry and show up as two names after one duration.
  EXPECT_EQ(Timeline({2, 2, 0}),
            (std::vector<std::string>{"6144@0 A2 E3", "1024@6144 A2", "1024@7168 C#3",
                                      "1024@8192 E3", "3072@9216 rest"}));
  EXPECT_EQ(Timeline({1, 2, 0}), (std::vector<std::string>{"3072@0 A4", "3072@3072 G4",
                                                           "3072@6144 F#4", "3072@9216 E4"}))
      << "the grace note is left out and takes no time";
  EXPECT_EQ(score.LeftOut(), (LeftOutKinds{LeftOutKind::Grace}));
  // A part name finds the whole range of its staves, while the part's id with a staff number
  // behind the colon narrows it to that one staff.
  EXPECT_EQ(score.Layout().FindStaves("Piano").first, 1);
  EXPECT_EQ(score.Layout().FindStaves("Piano").last, 2);
  EXPECT_EQ(score.Layout().FindStaves("P1:2").first, 2);
}

// The clarinet's written G major sounds in F major, the flute's key: the
// transposing part enters at concert pitch and needs no keys of its own.
TEST_F(ScoreReadingTest, TransposingPartEntersAtConcertPitch) {
  Open(FixturePath("transposing.musicxml"));
  EXPECT_EQ(doc().KeyOf(1), 0xFF) << "F major for the measure, from the flute";
  // Written keys differ between the two parts, but after transposition both are F major. A set
  // flag would mean that the keys had been compared as written.
  EXPECT_EQ(doc().StaffFlagsAt(1, 1, 0) & hostabi::kStaffIndependentKeys, 0);
  EXPECT_EQ(doc().StaffFlagsAt(2, 1, 0) & hostabi::kStaffIndependentKeys, 0);
  EXPECT_EQ(doc().KeyInEffect(2, 1), 0xFF) << "the clarinet's written G major at concert pitch";
  EXPECT_EQ(doc().KeyInEffect(2, 2), 0xFF);
  // A B flat clarinet sounds a major 2nd below what is written, so C5 becomes Bb4 and B4 becomes
  // A4, while durations and positions stay as they are.
  EXPECT_EQ(Timeline({2, 2, 0}),
            (std::vector<std::string>{"1024@0 Bb4", "1024@1024 Bb4", "2048@2048 A4"}))
      << "written C5 C5 B4";
  // The first note of the flute needs no alteration against F major, the key that the document
  // holds for it.
  EXPECT_EQ(doc().Entries({1, 1, 0})[0].notes[0].pitchWord2, 0);
}

// One expected cell of the score with several transposing parts. The timeline is in the form that
// Timeline returns, with pitches as they sound.
struct CellAtConcertPitch {
  sim::CellAddress cell;
  std::vector<std::string> timeline;
};

// A flute, a B flat clarinet that takes the A clarinet in measure 3, an A
// clarinet and a horn in F without key signature, all in concert G major.
const CellAtConcertPitch kConcertCells[] = {
    {{1, 1, 0}, {"1024@0 B4", "1024@1024 B4", "1024@2048 C5", "1024@3072 D5"}},
    {{2, 1, 0}, {"1024@0 G4", "1024@1024 G4", "1024@2048 A4", "1024@3072 B4"}},
    {{2, 2, 0}, {"1024@0 B4", "1024@1024 A4", "1024@2048 G4", "1024@3072 F#4"}},
    {{2, 3, 0}, {"1024@0 E4", "1024@1024 E4", "1024@2048 F#4", "1024@3072 G4"}},
    {{3, 1, 0}, {"1024@0 B3", "1024@1024 B3", "1024@2048 C4", "1024@3072 D4"}},
    {{4, 2, 0}, {"2048@0 D4", "2048@2048 B3"}},
};

TEST_F(ScoreReadingTest, TransposingPartsEnterAtConcertPitch) {
  auto& score = Open(FixturePath("transposing_parts.musicxml"));
  // Staff 2 appears with measures before and after its change of instrument, so a transposition
  // that stayed fixed from measure 1 would fail in measure 3.
  for (const auto& c : kConcertCells) {
    EXPECT_EQ(Timeline(c.cell), c.timeline)
        << "staff " << c.cell.staff << " measure " << c.cell.measure;
  }
  // The horn has no key signature, which counts as a written C major. Sounding a perfect 5th
  // lower, that becomes F major, one flat, while the measure's key stays at G major for the
  // others.
  for (uint16_t measure = 1; measure <= 3; ++measure) {
    EXPECT_EQ(doc().KeyOf(measure), 1) << "G major, the key that sounds, in measure " << measure;
    EXPECT_EQ(doc().KeyInEffect(4, measure), 0xFF) << "the horn's C major sounds in F major";
  }
  for (uint16_t staff = 1; staff <= 3; ++staff) {
    EXPECT_EQ(doc().StaffFlagsAt(staff, 1, 0) & hostabi::kStaffIndependentKeys, 0) << staff;
  }
  // Only the horn differs from the measure's key, so it alone among the four staves carries a key
  // of its own.
  EXPECT_NE(doc().StaffFlagsAt(4, 1, 0) & hostabi::kStaffIndependentKeys, 0);
  // Pitch words are relative to a key, so words from staves in different keys cannot be compared
  // directly. The conversion takes the key in effect at the note's own staff and measure and gives
  // an absolute number.
  const auto midi = [&](sim::CellAddress cell, size_t entry) {
    const auto& note = doc().Entries(cell)[entry].notes[0];
    return sim::PitchSpelling::MidiKey({note.pitchWord1, note.pitchWord2},
                                       doc().KeyInEffect(cell.staff, cell.measure));
  };
  EXPECT_EQ(midi({1, 1, 0}, 0), midi({2, 2, 0}, 0)) << "the flute's B4 is the clarinet's C#5";
  // Written F#4 is MIDI key 66, and a perfect 5th down takes 7 semitones off: 66 - 7 = 59. The
  // horn's F major would give a wrong number if the measure's G major were used for the
  // conversion.
  EXPECT_EQ(midi({4, 2, 0}, 1), 59) << "the horn's written F#4 sounds B3";
  EXPECT_EQ(score.Layout().DescribeStaff(4), "part HN (Horn in F) staff 1")
      << "the part name's line break";
  EXPECT_EQ(score.Layout().FindStaves("Horn in F").first, 4);
  // A change of transposition is described with the measure where it starts. A part that does not
  // transpose, such as the flute, gives an empty text.
  EXPECT_EQ(score.Transpositions().Describe(2, score.Layout()),
            "written a major 2nd higher; from measure 3 written a minor 3rd higher");
  EXPECT_EQ(score.Transpositions().Describe(1, score.Layout()), "");
}

// One transposition and what it makes of the same written note and key. The concert key is stored
// as in the document, with flats wrapped into the low byte: B flat major, two flats, is 0xFE.
struct TransposeCase {
  const char* what;
  const char* transpose;  // the <transpose>'s content
  const char* sounds;     // a written C5 under a written C major
  uint16_t concertKey;
  const char* description;
};

// Octaves change the note but not the key: a 9th lower turns C5 into Bb3, yet the key is B flat
// major as for a plain major 2nd. Where the diatonic steps are missing they follow from the
// semitones: 3 down from C is A, with three sharps. The description runs the other way from the
// element, from sound to writing, so -2 semitones reads "higher".
const TransposeCase kTransposeCases[] = {
    {"BFlatInstrument", "<diatonic>-1</diatonic><chromatic>-2</chromatic>", "Bb4", 0xFE,
     "written a major 2nd higher"},
    {"StepsTakenFromTheSemitones", "<chromatic>-3</chromatic>", "A4", 3,
     "written a minor 3rd higher"},
    {"TenorSaxophoneAnOctaveFurther",
     "<diatonic>-1</diatonic><chromatic>-2</chromatic><octave-change>-1</octave-change>", "Bb3",
     0xFE, "written a major 9th higher"},
    {"PiccoloAnOctaveUp",
     "<diatonic>0</diatonic><chromatic>0</chromatic><octave-change>1</octave-change>", "C6", 0,
     "written an octave lower"},
    {"EFlatInstrumentUpwards", "<diatonic>2</diatonic><chromatic>3</chromatic>", "Eb5", 0xFD,
     "written a minor 3rd lower"},
    {"DoublingLeavesThePitch", "<chromatic>0</chromatic><double/>", "C5", 0,
     "written at concert pitch, doubled an octave below"},
};

// GoogleTest finds this overload through the argument's namespace and prints the case's name in
// failures instead of the bytes of the struct.
void PrintTo(const TransposeCase& c, std::ostream* out) { *out << c.what; }

// ScoreReadingTest already is a test fixture, so only the parameter interface is added;
// TestWithParam would bring in a second testing::Test base.
class TransposeTest : public ScoreReadingTest,
                      public ::testing::WithParamInterface<TransposeCase> {};

TEST_P(TransposeTest, WrittenPitchAndKeyEnterAsTheySound) {
  // The case's content is spliced between the opening and closing tags, so it has to be
  // well-formed by itself. One division to a quarter makes the note 1024 units long.
  const std::string text = std::string(R"(<score-partwise><part-list>
<score-part id="P"><part-name>P</part-name></score-part></part-list>
<part id="P"><measure number="1"><attributes><divisions>1</divisions><key><fifths>0</fifths></key>
<transpose>)") + GetParam().transpose +
                           R"(</transpose></attributes>
<note><pitch><step>C</step><octave>5</octave></pitch><duration>1</duration></note>
</measure></part></score-partwise>)";
  auto& score = Open(WriteScratch("transposed.musicxml", text));
  EXPECT_EQ(Timeline({1, 1, 0}),
            (std::vector<std::string>{"1024@0 " + std::string(GetParam().sounds)}));
  EXPECT_EQ(doc().KeyOf(1), GetParam().concertKey);
  EXPECT_EQ(score.Transpositions().At(1, 1).Describe(), GetParam().description);
}

// The case names become parts of the test names, so they must be unique and made of letters,
// digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Cases, TransposeTest, ::testing::ValuesIn(kTransposeCases),
                         [](const auto& info) { return std::string(info.param.what); });

// A transposition for one staff of a part, and a score that says it is
// written at concert pitch, whose transpositions are not applied again.
TEST_F(ScoreReadingTest, TranspositionForOneStaffAndConcertScores) {
  // The transposition names staff 2 only, and both staves hold the same written C5, so any
  // difference in pitch comes from the transposition alone.
  const std::string staves = R"(<score-partwise><part-list>
<score-part id="P"><part-name>P</part-name></score-part></part-list>
<part id="P"><measure number="1"><attributes><divisions>1</divisions><staves>2</staves>
<transpose number="2"><diatonic>-1</diatonic><chromatic>-2</chromatic></transpose></attributes>
<note><pitch><step>C</step><octave>5</octave></pitch><duration>1</duration></note>
<note><pitch><step>C</step><octave>5</octave></pitch><duration>1</duration><staff>2</staff></note>
</measure></part></score-partwise>)";
  Open(WriteScratch("staves.musicxml", staves));
  EXPECT_EQ(Timeline({1, 1, 0}), (std::vector<std::string>{"1024@0 C5"}));
  // No backup stands between the two notes, so the second starts where the first ended, at 1024,
  // although it is on another staff.
  EXPECT_EQ(Timeline({2, 1, 0}), (std::vector<std::string>{"1024@1024 Bb4"}));
  sim::Document concert;
  std::string text = staves;
  // Replacing zero characters inserts the text in front of the part list, the place where MusicXML
  // expects the defaults. The rest of the score stays identical to the one above.
  text.replace(text.find("<part-list>"), 0, "<defaults><concert-score/></defaults>");
  // The score object is a temporary and is gone after this statement; the document it filled is
  // declared outside and is what the check reads.
  MusicXmlScore(WriteScratch("concert.musicxml", text), concert);
  EXPECT_EQ(concert.EntryNames({2, 1, 0}), (std::vector<std::string>{"C5"}));
}

// The first four voices of a staff take its layers; the fifth stays in the
// file as it is, and the reader says where.
TEST_F(ScoreReadingTest, VoicesBeyondTheLayersAreLeftOut) {
  auto& score = Open(FixturePath("five_voices.musicxml"));
  EXPECT_EQ(Timeline({1, 1, 0}), (std::vector<std::string>{"1024@0 E5", "1024@1024 D5",
                                                           "1024@2048 C5", "1024@3072 D5"}));
  // Layer 3 counted from 0 is the fourth voice, the last one with a place.
  EXPECT_EQ(Timeline({1, 1, 3}), (std::vector<std::string>{"4096@0 E4"}));
  EXPECT_EQ(Timeline({1, 2, 3}), (std::vector<std::string>{"4096@0 C4"}));
  // An assertion that stops the test, since the lines below index the first item and would read
  // past an empty list.
  ASSERT_EQ(score.LeftOutVoices().size(), 1u);
  EXPECT_EQ(score.LeftOutVoices()[0].staff, 1);
  EXPECT_EQ(score.LeftOutVoices()[0].voice, "5");
  // Measures are reported by the numbers written in the file, as text, and voices by their name in
  // the file.
  EXPECT_EQ(score.LeftOutVoices()[0].measures, (std::vector<std::string>{"1", "2"}));
  // Voices without a layer have a list of their own and do not count among the kinds of notes left
  // out.
  EXPECT_TRUE(score.LeftOut().empty());
}

TEST_F(ScoreReadingTest, PickupMeasureIsTheFirstMeasureUnderItsOwnNumber) {
  auto& score = Open(FixturePath("pickup.musicxml"));
  EXPECT_EQ(doc().MeasureCount(), 5);
  // The document counts measures from 1 whatever the file calls them, so the pickup "0" is measure
  // 1 and the file's "4" is measure 5. The layout translates in both directions.
  EXPECT_EQ(score.Layout().MeasureNumber(1), "0");
  EXPECT_EQ(score.Layout().FindMeasure("0"), 1);
  EXPECT_EQ(score.Layout().FindMeasure("4"), 5);
  EXPECT_EQ(Timeline({1, 1, 0}), (std::vector<std::string>{"1024@0 D4"}));
  EXPECT_EQ(Timeline({1, 2, 0}),
            (std::vector<std::string>{"2048@0 G4", "512@2048 B4", "512@2560 G4"}));
  EXPECT_EQ(Timeline({2, 5, 0}), (std::vector<std::string>{"3072@0 B3"}));
}

// Parts with different divisions (3 and 4) share one unit, a common multiple
// of both and of the host's 1024 to a quarter note, in which every length of
// either part is whole.
TEST_F(ScoreReadingTest, DifferentDivisionsShareOneExactUnit) {
  // The least common multiple of 3, 4 and 1024 is 3072. Part A's division is then 3072 / 3 = 1024
  // units and part B's is 3072 / 4 = 768.
  const std::string text = R"(<score-partwise><part-list>
<score-part id="A"><part-name>A</part-name></score-part>
<score-part id="B"><part-name>B</part-name></score-part></part-list>
<part id="A"><measure number="1"><attributes><divisions>3</divisions></attributes>
<note><pitch><step>C</step><octave>4</octave></pitch><duration>1</duration></note>
<note><pitch><step>D</step><octave>4</octave></pitch><duration>2</duration></note>
<forward><duration>1</duration></forward>
<note><rest/><duration>2</duration></note></measure></part>
<part id="B"><measure number="1"><attributes><divisions>4</divisions></attributes>
<note><pitch><step>E</step><octave>4</octave></pitch><duration>1</duration></note>
<backup><duration>1</duration></backup>
<note><pitch><step>F</step><octave>4</octave></pitch><duration>4</duration><voice>2</voice></note>
</measure></part></score-partwise>)";
  Open(WriteScratch("units.musicxml", text));
  // C4 and D4 end at 1024 + 2048 = 3072; the forward adds 1024 without an entry, so the rest
  // starts at 4096.
  EXPECT_EQ(Timeline({1, 1, 0}),
            (std::vector<std::string>{"1024@0 C4", "2048@1024 D4", "2048@4096 rest"}));
  EXPECT_EQ(Timeline({2, 1, 0}), (std::vector<std::string>{"768@0 E4"}));
  // The backup takes back the 768 units of E4, so voice 2 starts at 0 again. Its 4 divisions are a
  // full quarter, 3072.
  EXPECT_EQ(Timeline({2, 1, 1}), (std::vector<std::string>{"3072@0 F4"}));
}

// Divisions whose multiple with 1024 would not fit the host's durations keep
// their own unit.
TEST_F(ScoreReadingTest, LargeDivisionsKeepTheirOwnUnit) {
  // The common multiple of 10080 and 1024 is 322560, which would make the D4 of four quarters
  // 1290240 units long. In the divisions' own unit it is 40320, so lengths pass through unchanged.
  const std::string text = R"(<score-partwise><part-list>
<score-part id="P"><part-name>P</part-name></score-part></part-list>
<part id="P"><measure number="1"><attributes><divisions>10080</divisions></attributes>
<note><pitch><step>C</step><octave>4</octave></pitch><duration>3360</duration></note>
<note><pitch><step>D</step><octave>4</octave></pitch><duration>40320</duration></note>
</measure></part></score-partwise>)";
  auto& score = Open(WriteScratch("large.musicxml", text));
  EXPECT_EQ(score.Units().PerQuarter(), 10080);
  EXPECT_EQ(Timeline({1, 1, 0}), (std::vector<std::string>{"3360@0 C4", "40320@3360 D4"}));
}

// One score text, built by Measure and Note below, with the unit and the cell expected from it.
struct UnitCase {
  const char* what;
  std::string text;
  int64_t perQuarter;
  std::vector<std::string> timeline;  // of staff 1, measure 1, layer 1
};

// A score of one part whose first measure holds body at the divisions given.
std::string Measure(int64_t divisions, const std::string& body) {
  return R"(<score-partwise><part-list><score-part id="P"><part-name>P</part-name></score-part>
</part-list><part id="P"><measure number="1"><attributes><divisions>)" +
         std::to_string(divisions) + "</divisions></attributes>\n" + body +
         "</measure></part></score-partwise>";
}

// Without voice and staff elements the note goes to the first layer of staff 1, the cell that the
// unit cases check.
std::string Note(const char* step, int64_t duration) {
  return "<note><pitch><step>" + std::string(step) + "</step><octave>4</octave></pitch><duration>" +
         std::to_string(duration) + "</duration></note>\n";
}

// The unit falls back from a multiple of 1024 to the divisions' own, and
// from there to the least unit in which the file's lengths are whole, as
// far as the longest note needs.
const UnitCase kUnitCases[] = {
    {"PowersOfTwoCountInHostUnits",
     Measure(4, Note("C", 2) + Note("D", 14)),
     1024,
     {"512@0 C4", "3584@512 D4"}},
    {"DivisionsHoldALongNoteWhereHostUnitsDoNot",
     Measure(7, Note("C", 1) + Note("D", 140)),
     7,
     {"1@0 C4", "140@1 D4"}},
    {"LargeDivisionsOfPlainLengthsCountInHostUnits",
     Measure(100000, Note("C", 50000) + Note("D", 400000)),
     1024,
     {"512@0 C4", "4096@512 D4"}},
    {"LargeDivisionsOfThirdsCountInTheirLeastUnit",
     Measure(300000, Note("C", 100000) + Note("D", 18000000)),
     3,
     {"1@0 C4", "180@1 D4"}},
};

void PrintTo(const UnitCase& c, std::ostream* out) { *out << c.what; }

class UnitTest : public ScoreReadingTest, public ::testing::WithParamInterface<UnitCase> {};

// Worked through for 7 divisions: D4 lasts 140 / 7 = 20 quarters, which at 7168 to a quarter, the
// multiple with 1024, would be 143360 units; at 7 it stays 140. For 300000 divisions the lengths
// are 1/3 and 60 quarters, so a unit of 3 makes them 1 and 180.
TEST_P(UnitTest, LongestNoteFitsTheHostsDurations) {
  auto& score = Open(WriteScratch("units.musicxml", GetParam().text));
  // The unit is checked apart from the timeline, since the numbers of a timeline only mean a
  // length once the unit is known.
  EXPECT_EQ(score.Units().PerQuarter(), GetParam().perQuarter);
  EXPECT_EQ(Timeline({1, 1, 0}), GetParam().timeline);
}

INSTANTIATE_TEST_SUITE_P(Cases, UnitTest, ::testing::ValuesIn(kUnitCases),
                         [](const auto& info) { return std::string(info.param.what); });

// 480 divisions to a quarter note and notes of six quarters: 1024 to a
// quarter note would not hold them, the divisions' own unit does.
TEST_F(ScoreReadingTest, LongNotesAt480Divisions) {
  // The common multiple of 480 and 1024 is 15360, and six quarters of it would be 92160 units. At
  // 480 the same note is 2880.
  auto& score = Open(FixturePath("long_notes.musicxml"));
  EXPECT_EQ(score.Units().PerQuarter(), 480);
  EXPECT_EQ(Timeline({1, 1, 0}), (std::vector<std::string>{"2880@0 F2"}));
  EXPECT_EQ(Timeline({2, 2, 0}), (std::vector<std::string>{"160@0 F4", "160@160 G4", "160@320 A4",
                                                           "480@480 Bb4", "1920@960 C5"}));
}

// Measure 1 sets a key for the whole part, and measure 2 changes it for staff 2 alone. The same
// written E flat stands on both sides of the change.
TEST_F(ScoreReadingTest, KeyForOneStaffAndMinorMode) {
  const std::string text = R"(<score-partwise><part-list>
<score-part id="P"><part-name>Organ</part-name></score-part></part-list>
<part id="P"><measure number="1"><attributes><divisions>1</divisions>
<key><fifths>-3</fifths><mode>minor</mode></key><staves>2</staves></attributes>
<note><pitch><step>E</step><alter>-1</alter><octave>4</octave></pitch><duration>1</duration></note>
</measure><measure number="2"><attributes><key number="2"><fifths>0</fifths></key></attributes>
<note><pitch><step>E</step><alter>-1</alter><octave>4</octave></pitch><duration>1</duration><staff>2</staff></note>
</measure></part></score-partwise>)";
  Open(WriteScratch("keys.musicxml", text));
  // Three flats give 0xFD in the low byte, and the minor mode adds 0x100. The key of measure 2
  // names no mode and leaves that bit clear.
  EXPECT_EQ(doc().KeyInEffect(1, 1), 0x1FD);
  EXPECT_EQ(doc().KeyInEffect(2, 1), 0x1FD);
  // Staff 1 has no new key in measure 2 and keeps the one from measure 1.
  EXPECT_EQ(doc().KeyInEffect(1, 2), 0x1FD);
  EXPECT_EQ(doc().KeyInEffect(2, 2), 0);
  // E flat belongs to three flats and needs no alteration; under no sharps or flats the same pitch
  // is lowered by one.
  EXPECT_EQ(doc().Entries({1, 1, 0})[0].notes[0].pitchWord2, 0);
  EXPECT_EQ(doc().Entries({2, 2, 0})[0].notes[0].pitchWord2, -1);
}

TEST_F(ScoreReadingTest, CueAndGraceNotesAreLeftOutButCueNotesTakeTime) {
  const std::string text = R"(<score-partwise><part-list>
<score-part id="P"><part-name>P</part-name></score-part></part-list>
<part id="P"><measure number="1"><attributes><divisions>1</divisions></attributes>
<note><cue/><pitch><step>C</step><octave>5</octave></pitch><duration>1</duration></note>
<note><cue/><pitch><step>E</step><octave>4</octave></pitch><duration>1</duration></note>
<note><pitch><step>C</step><octave>4</octave></pitch><duration>1</duration></note>
<note><chord/><grace/><pitch><step>E</step><octave>4</octave></pitch></note>
</measure></part></score-partwise>)";
  auto& score = Open(WriteScratch("left.musicxml", text));
  // The two cue notes last a quarter each and push C4 to 2 * 1024 = 2048. The grace note is also
  // marked as a chord note, yet its E4 must not join the names of C4.
  EXPECT_EQ(Timeline({1, 1, 0}), (std::vector<std::string>{"1024@2048 C4"}));
  EXPECT_EQ(score.LeftOut(), (LeftOutKinds{LeftOutKind::Grace, LeftOutKind::Cue}));
}

// A staff with a percussion clef, or with unpitched notes, hands the
// document none of its entries (not even its rests or pitched notes), so
// that no command writes pitches into it.
TEST_F(ScoreReadingTest, PercussionStavesHandNoEntries) {
  const std::string text = R"(<score-partwise><part-list>
<score-part id="D"><part-name>Drums</part-name></score-part>
<score-part id="T"><part-name>Timpani</part-name></score-part>
<score-part id="V"><part-name>Violin</part-name></score-part></part-list>
<part id="D"><measure number="1"><attributes><divisions>1</divisions></attributes>
<note><rest/><duration>1</duration></note>
<note><unpitched><display-step>E</display-step><display-octave>4</display-octave></unpitched><duration>1</duration></note>
</measure></part>
<part id="T"><measure number="1"><attributes><divisions>1</divisions><clef><sign>percussion</sign></clef></attributes>
<note><pitch><step>C</step><octave>3</octave></pitch><duration>2</duration></note>
</measure></part>
<part id="V"><measure number="1"><attributes><divisions>1</divisions></attributes>
<note><rest/><duration>2</duration></note>
</measure></part></score-partwise>)";
  auto& score = Open(WriteScratch("drums.musicxml", text));
  // Either sign is enough alone: the drums have an unpitched note but no clef, the timpani a
  // percussion clef but a pitched note.
  EXPECT_EQ(score.Percussion(), (std::set<uint16_t>{1, 2}));
  EXPECT_TRUE(Timeline({1, 1, 0}).empty());
  EXPECT_TRUE(Timeline({2, 1, 0}).empty());
  // The violin's rest shows that rests do enter elsewhere, so the empty drum cell comes from the
  // staff being percussion and not from the rest.
  EXPECT_EQ(Timeline({3, 1, 0}), (std::vector<std::string>{"2048@0 rest"}));
}

}  // namespace
}  // namespace hostprogram
