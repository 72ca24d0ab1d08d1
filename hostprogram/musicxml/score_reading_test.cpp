// Guards what the module is given: staves per part staff, measures in file
// order, keys per measure and independent cell keys where staves differ,
// entries per voice in layers, durations and positions in common units with
// backup and forward, chords, rests and tuplets, and the notes left out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/HostAbi.h"
#include "hostprogram/musicxml/MusicXmlFixture.h"

namespace hostprogram {
namespace {

class ScoreReadingTest : public MusicXmlFixture {
 protected:
  // "duration@position names" for each entry of a cell.
  std::vector<std::string> Timeline(sim::CellAddress cell) {
    std::vector<std::string> lines;
    const auto names = doc().EntryNames(cell);
    const auto& entries = doc().Entries(cell);
    for (size_t i = 0; i < entries.size(); ++i) {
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
  for (uint16_t m = 1; m <= 3; ++m) EXPECT_EQ(doc().KeyOf(m), 1) << "G major in measure " << m;
  EXPECT_EQ(doc().StaffFlagsAt(2, 1, 0) & hostabi::kStaffIndependentKeys, 0);
  EXPECT_EQ(Timeline({1, 1, 0}), (std::vector<std::string>{"1024@0 G4", "1024@1024 G4",
                                                           "1024@2048 F#4", "1024@3072 E4"}));
  EXPECT_EQ(Timeline({2, 2, 0}), (std::vector<std::string>{"1024@0 A3", "1024@1024 B3",
                                                           "1024@2048 C#4", "1024@3072 D4"}));
  EXPECT_EQ(Timeline({4, 3, 0}), (std::vector<std::string>{"4096@0 D3"}));
  EXPECT_EQ(doc().Entries({1, 1, 0})[2].notes[0].pitchWord2, 0) << "F sharp is the key's own";
  EXPECT_EQ(doc().Entries({2, 2, 0})[2].notes[0].pitchWord2, 1) << "C sharp is raised in G";
  EXPECT_EQ(score.Layout().DescribeStaff(3), "part P3 (Tenor) staff 1");
  EXPECT_TRUE(score.LeftOut().empty());
}

TEST_F(ScoreReadingTest, PianoStavesVoicesBackupForwardChordsAndTuplets) {
  auto& score = Open(FixturePath("piano.musicxml"));
  EXPECT_EQ(doc().ScoreOrder(), (std::vector<uint16_t>{1, 2}));
  EXPECT_EQ(Timeline({1, 1, 0}), (std::vector<std::string>{"3072@0 F#4", "3072@3072 F#4",
                                                           "3072@6144 G4", "3072@9216 A4"}));
  EXPECT_EQ(Timeline({1, 1, 1}), (std::vector<std::string>{"6144@0 D4", "6144@6144 D4"}));
  EXPECT_EQ(Timeline({1, 2, 1}), (std::vector<std::string>{"6144@0 C#4"})) << "forward is no entry";
  EXPECT_EQ(Timeline({2, 1, 0}), (std::vector<std::string>{"6144@0 D3 A3", "6144@6144 D3 A3"}))
      << "voice 5 is the first voice of staff 2";
  EXPECT_EQ(Timeline({2, 2, 0}),
            (std::vector<std::string>{"6144@0 A2 E3", "1024@6144 A2", "1024@7168 C#3",
                                      "1024@8192 E3", "3072@9216 rest"}));
  EXPECT_EQ(Timeline({1, 2, 0}), (std::vector<std::string>{"3072@0 A4", "3072@3072 G4",
                                                           "3072@6144 F#4", "3072@9216 E4"}))
      << "the grace note is left out and takes no time";
  EXPECT_EQ(score.LeftOut(), (LeftOutKinds{LeftOutKind::Grace}));
  EXPECT_EQ(score.Layout().FindStaves("Piano").first, 1);
  EXPECT_EQ(score.Layout().FindStaves("Piano").last, 2);
  EXPECT_EQ(score.Layout().FindStaves("P1:2").first, 2);
}

// The clarinet's written G major sounds in F major, the flute's key: the
// transposing part enters at concert pitch and needs no keys of its own.
TEST_F(ScoreReadingTest, TransposingPartEntersAtConcertPitch) {
  Open(FixturePath("transposing.musicxml"));
  EXPECT_EQ(doc().KeyOf(1), 0xFF) << "F major for the measure, from the flute";
  EXPECT_EQ(doc().StaffFlagsAt(1, 1, 0) & hostabi::kStaffIndependentKeys, 0);
  EXPECT_EQ(doc().StaffFlagsAt(2, 1, 0) & hostabi::kStaffIndependentKeys, 0);
  EXPECT_EQ(doc().KeyInEffect(2, 1), 0xFF) << "the clarinet's written G major at concert pitch";
  EXPECT_EQ(doc().KeyInEffect(2, 2), 0xFF);
  EXPECT_EQ(Timeline({2, 2, 0}),
            (std::vector<std::string>{"1024@0 Bb4", "1024@1024 Bb4", "2048@2048 A4"}))
      << "written C5 C5 B4";
  EXPECT_EQ(doc().Entries({1, 1, 0})[0].notes[0].pitchWord2, 0);
}

TEST_F(ScoreReadingTest, PickupMeasureIsTheFirstMeasureUnderItsOwnNumber) {
  auto& score = Open(FixturePath("pickup.musicxml"));
  EXPECT_EQ(doc().MeasureCount(), 5);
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
  EXPECT_EQ(Timeline({1, 1, 0}),
            (std::vector<std::string>{"1024@0 C4", "2048@1024 D4", "2048@4096 rest"}));
  EXPECT_EQ(Timeline({2, 1, 0}), (std::vector<std::string>{"768@0 E4"}));
  EXPECT_EQ(Timeline({2, 1, 1}), (std::vector<std::string>{"3072@0 F4"}));
}

// Divisions whose multiple with 1024 would not fit the host's durations keep
// their own unit.
TEST_F(ScoreReadingTest, LargeDivisionsKeepTheirOwnUnit) {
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
  EXPECT_EQ(doc().KeyInEffect(1, 1), 0x1FD);
  EXPECT_EQ(doc().KeyInEffect(2, 1), 0x1FD);
  EXPECT_EQ(doc().KeyInEffect(1, 2), 0x1FD);
  EXPECT_EQ(doc().KeyInEffect(2, 2), 0);
  EXPECT_EQ(doc().Entries({1, 1, 0})[0].notes[0].pitchWord2, 0);
  EXPECT_EQ(doc().Entries({2, 2, 0})[0].notes[0].pitchWord2, -1);
}

TEST_F(ScoreReadingTest, CueAndUnpitchedNotesAreLeftOutButTakeTime) {
  const std::string text = R"(<score-partwise><part-list>
<score-part id="P"><part-name>P</part-name></score-part></part-list>
<part id="P"><measure number="1"><attributes><divisions>1</divisions></attributes>
<note><cue/><pitch><step>C</step><octave>5</octave></pitch><duration>1</duration></note>
<note><unpitched><display-step>E</display-step><display-octave>4</display-octave></unpitched><duration>1</duration></note>
<note><pitch><step>C</step><octave>4</octave></pitch><duration>1</duration></note>
<note><chord/><grace/><pitch><step>E</step><octave>4</octave></pitch></note>
</measure></part></score-partwise>)";
  auto& score = Open(WriteScratch("left.musicxml", text));
  EXPECT_EQ(Timeline({1, 1, 0}), (std::vector<std::string>{"1024@2048 C4"}));
  EXPECT_EQ(score.LeftOut(),
            (LeftOutKinds{LeftOutKind::Grace, LeftOutKind::Cue, LeftOutKind::Unpitched}));
}

}  // namespace
}  // namespace hostprogram
