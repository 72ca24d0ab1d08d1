// Guards the spelling of written pitches (a MusicXML note's step, alter and
// octave) against the key: pitch words relative to what the key gives the
// letter, back again, the accidental sign a pitch needs under a key and
// after the earlier notes of its measure, and the written pitch of a
// transposing staff's concert pitch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hostprogram/ProgramError.h"
#include "hostprogram/musicxml/MeasureSpelling.h"
#include "hostprogram/score/KeyCode.h"
#include "simhost/PitchSpelling.h"

namespace hostprogram {
namespace {

struct Spelling {
  sim::PitchSpelling::Written pitch;
  int fifths;
  int16_t pitchWord1;
  int16_t pitchWord2;
  const char* accidental;
};

const Spelling kSpellings[] = {
    {{'C', 0, 4}, 0, 0, 0, ""},
    {{'B', 0, 3}, 0, -1, 0, ""},
    {{'F', 1, 4}, 1, 3, 0, ""},           // F sharp in G major: as the key says
    {{'F', 0, 4}, 1, 3, -1, "natural"},   // F natural in G major
    {{'C', 1, 4}, 1, 0, 1, "sharp"},      // C sharp in G major
    {{'B', -1, 3}, -1, -1, 0, ""},        // B flat in F major
    {{'B', 0, 3}, -1, -1, 1, "natural"},  // B natural in F major
    {{'E', -1, 5}, -1, 9, -1, "flat"},
    {{'A', -2, 2}, 0, -9, -2, "flat-flat"},
    {{'G', 2, 6}, 2, 18, 2, "double-sharp"},
    {{'C', 1, 5}, 7, 7, 0, ""},  // C sharp major
    {{'C', 0, 5}, 7, 7, -1, "natural"},
};

TEST(NoteSpelling, WordsFollowTheKeyBothWays) {
  for (const auto& c : kSpellings) {
    const uint16_t key = KeyCode::FromFifths(c.fifths, false);
    const auto words = sim::PitchSpelling::FromWritten(c.pitch, key);
    EXPECT_EQ(words.pitchWord1, c.pitchWord1) << c.pitch.letter << c.pitch.octave;
    EXPECT_EQ(words.pitchWord2, c.pitchWord2) << c.pitch.letter << c.pitch.octave;
    EXPECT_EQ(sim::PitchSpelling::ToWritten(words, key), c.pitch)
        << c.pitch.letter << c.pitch.octave;
    EXPECT_EQ(MeasureSpelling(key, {}).AccidentalFor(c.pitch, 0), c.accidental)
        << c.pitch.letter << c.pitch.octave << " fifths " << c.fifths;
  }
}

struct Earlier {
  int32_t position;
  bool grace;
  sim::PitchSpelling::Written pitch;
};

struct InTheMeasure {
  const char* what;
  int fifths;
  std::vector<Earlier> earlier;
  sim::PitchSpelling::Written pitch;  // the new note, at position 2
  const char* accidental;
};

const InTheMeasure kInTheMeasure[] = {
    {"NaturalAfterASharp", 0, {{0, false, {'F', 1, 4}}}, {'F', 0, 4}, "natural"},
    {"SharpAlreadyShown", 0, {{0, false, {'C', 1, 5}}}, {'C', 1, 5}, ""},
    {"OtherOctaveDoesNotCount", 0, {{0, false, {'F', 1, 5}}}, {'F', 0, 4}, ""},
    {"OtherOctaveNeedsItsOwnSign", 0, {{0, false, {'F', 1, 5}}}, {'F', 1, 4}, "sharp"},
    {"SimultaneousNoteDoesNotCount", 0, {{2, false, {'F', 1, 4}}}, {'F', 0, 4}, ""},
    {"GraceNoteBeforeItCounts", 0, {{2, true, {'F', 1, 4}}}, {'F', 0, 4}, "natural"},
    {"LaterNoteDoesNotCount", 0, {{3, false, {'F', 1, 4}}}, {'F', 0, 4}, ""},
    {"LastEarlierNoteCounts",
     0,
     {{1, false, {'F', 0, 4}}, {0, false, {'F', 1, 4}}},
     {'F', 1, 4},
     "sharp"},
    {"FlatAfterANaturalAgainstTheKey", -1, {{0, false, {'B', 0, 4}}}, {'B', -1, 4}, "flat"},
    {"KeyGivesTheLetterAgainAfterAnotherLetter", -1, {{0, false, {'E', 0, 4}}}, {'B', -1, 4}, ""},
    {"TripleSharp", 0, {}, {'F', 3, 4}, "triple-sharp"},
};

TEST(NoteSpelling, AccidentalsFollowTheMeasure) {
  for (const auto& c : kInTheMeasure) {
    MeasureSpelling spelling(KeyCode::FromFifths(c.fifths, false), {});
    for (const auto& note : c.earlier) spelling.Add(note.position, note.grace, note.pitch);
    EXPECT_EQ(spelling.AccidentalFor(c.pitch, 2), c.accidental) << c.what;
  }
}

TEST(NoteSpelling, PitchNoSignShowsIsRefused) {
  EXPECT_THROW(MeasureSpelling(0, {}).AccidentalFor({'F', 4, 4}, 0), ProgramError);
}

// A B flat clarinet in concert F major is written in G major: the concert
// E flat is its written F, which needs a natural there.
TEST(NoteSpelling, TransposingStaffWritesItsWrittenPitch) {
  const MeasureSpelling spelling(KeyCode::FromFifths(-1, false), {-1, -2});
  const uint16_t concert = KeyCode::FromFifths(-1, false);
  const auto words = sim::PitchSpelling::FromWritten({'E', -1, 4}, concert);
  const auto written =
      spelling.WrittenPitch(sim::Note::InUse(words.pitchWord1, words.pitchWord2, 1));
  EXPECT_EQ(written, (sim::PitchSpelling::Written{'F', 0, 4}));
  EXPECT_EQ(spelling.AccidentalFor(written, 0), "natural");
  const auto high = sim::PitchSpelling::FromWritten({'B', 0, 9}, concert);
  EXPECT_THROW(spelling.WrittenPitch(sim::Note::InUse(high.pitchWord1, high.pitchWord2, 1)),
               ProgramError)
      << "written C#10 lies past MusicXML's octaves";
}

}  // namespace
}  // namespace hostprogram
