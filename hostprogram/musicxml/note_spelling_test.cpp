// Guards the spelling of written pitches (a MusicXML note's step, alter and
// octave) against the key: pitch words relative to what the key gives the
// letter, back again, the accidental sign a pitch needs under a key, and the
// written pitch and key of a transposing staff.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hostprogram/common/ProgramError.h"
#include "hostprogram/model/AccidentalRule.h"
#include "hostprogram/model/KeyCode.h"
#include "hostprogram/musicxml/MeasureSpelling.h"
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
    const bool keyGivesIt =
        c.pitch.alteration == AccidentalRule::KeyAlteration(c.fifths, c.pitch.letter);
    EXPECT_EQ(keyGivesIt ? "" : MeasureSpelling::SignName(c.pitch.alteration), c.accidental)
        << c.pitch.letter << c.pitch.octave << " fifths " << c.fifths;
  }
}

TEST(NoteSpelling, PitchNoSignShowsIsRefused) {
  EXPECT_THROW(MeasureSpelling::SignName(4), ProgramError);
  EXPECT_EQ(MeasureSpelling::SignName(3), "triple-sharp");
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
  EXPECT_EQ(spelling.WrittenKeyFifths(), 1) << "G major";
  const auto high = sim::PitchSpelling::FromWritten({'B', 0, 9}, concert);
  EXPECT_THROW(spelling.WrittenPitch(sim::Note::InUse(high.pitchWord1, high.pitchWord2, 1)),
               ProgramError)
      << "written C#10 lies past MusicXML's octaves";
}

}  // namespace
}  // namespace hostprogram
