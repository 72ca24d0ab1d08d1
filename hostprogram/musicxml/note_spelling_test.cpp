// Guards the spelling of written pitches (a MusicXML note's step, alter and
// octave) against the key: pitch words relative to what the key gives the
// letter, back again, and the accidental sign a pitch needs under a key.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace hostprogram
