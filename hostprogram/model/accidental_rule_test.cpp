// Guards the reading rule and the placing of signs: what a musician reads
// from the key, from signs earlier in the measure and at the same moment,
// from ties and grace notes, and that a placed sign makes every new note
// read as its pitch while the other notes keep what they read.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "hostprogram/model/AccidentalRule.h"

namespace hostprogram {
namespace {

using Note = AccidentalRule::Note;

// "F#4" as a note at position, with sign "#" etc. when shown is true.
Note At(int64_t position, char letter, int alteration, int octave, bool shown = false) {
  Note note;
  note.position = position;
  note.letter = letter;
  note.alteration = alteration;
  note.octave = octave;
  // The alteration is the pitch the note is meant to have, whether or not a sign shows it. A shown
  // natural has sign 0, which is not the same as having no sign: it cancels an earlier sharp.
  if (shown) note.sign = alteration;
  return note;
}

// Grace notes at one position are read by rising order, and before the plain note there, wherever
// they stand in the list.
Note Grace(Note note, int order) {
  note.graceOrder = order;
  return note;
}

// A tied-over note reads as its own alteration without a sign, and later notes in the measure do
// not take it over.
Note Tied(Note note) {
  note.tiedOver = true;
  return note;
}

// The fifths count sharps when positive and flats when negative. The expected readings follow the
// order of notes, not of time; nullopt stands for a note whose reading is unsure.
struct ReadingCase {
  const char* what;
  int keyFifths;
  std::vector<Note> notes;
  std::vector<std::optional<int>> read;
};

class Reading : public ::testing::TestWithParam<ReadingCase> {};

TEST_P(Reading, GivesWhatAMusicianReads) {
  const auto& c = GetParam();
  EXPECT_EQ(AccidentalRule::Read(c.notes, c.keyFifths), c.read);
}

// The alteration of an unsigned note does not decide its reading: in
// ASignAtTheSameMomentCountsInAnyVoice the second B has alteration 0 but reads -1 from the flat
// beside it. Where a flat and a natural are both signed at position 0, the unsigned B there and
// the one at position 1 both read as nullopt.
const ReadingCase kReadings[] = {
    {"KeyGivesTheLetter", 2, {At(0, 'F', 1, 4), At(0, 'C', 1, 5), At(0, 'G', 0, 4)}, {1, 1, 0}},
    {"FlatKeys",
     -3,
     {At(0, 'B', -1, 4), At(0, 'E', -1, 4), At(0, 'A', -1, 4), At(0, 'D', 0, 4)},
     {-1, -1, -1, 0}},
    {"SignHoldsToTheEndOfTheMeasure",
     0,
     {At(0, 'F', 1, 4, true), At(1, 'F', 1, 4), At(2, 'F', 1, 4)},
     {1, 1, 1}},
    {"SignHoldsForItsOctaveOnly", 0, {At(0, 'F', 1, 4, true), At(1, 'F', 0, 5)}, {1, 0}},
    {"ANaturalCancelsAnEarlierSign",
     0,
     {At(0, 'F', 1, 4, true), At(1, 'F', 0, 4, true), At(2, 'F', 0, 4)},
     {1, 0, 0}},
    {"ATiedOverNoteKeepsItsPitchAndSetsNothing",
     0,
     {Tied(At(0, 'F', 1, 4)), At(1, 'F', 0, 4)},
     {1, 0}},
    {"AGraceNoteComesBeforeItsNote",
     0,
     {At(1, 'C', 1, 5), Grace(At(1, 'C', 1, 5, true), 1)},
     {1, 1}},
    {"GraceNotesInTheirOrder",
     0,
     {Grace(At(0, 'C', 0, 5, true), 2), Grace(At(0, 'C', 1, 5, true), 1), At(0, 'C', 0, 5)},
     {0, 1, 0}},
    {"ASignAtTheSameMomentCountsInAnyVoice",
     0,
     {At(0, 'B', -1, 4, true), At(0, 'B', 0, 4)},
     {-1, -1}},
    {"SignsThatDisagreeAtAMomentLeaveAnUnsignedNoteUnsure",
     0,
     {At(0, 'B', -1, 4, true), At(0, 'B', 0, 4, true), At(0, 'B', 0, 4), At(1, 'B', 0, 4)},
     {-1, 0, std::nullopt, std::nullopt}},
    {"DoubleSignsAndTheirCancellation",
     0,
     {At(0, 'F', 2, 4, true), At(1, 'F', 2, 4), At(2, 'G', -2, 4, true), At(3, 'G', -2, 4)},
     {2, 2, -2, -2}},
};

// The what text becomes part of the test's name, so it must be unique in its table and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Rule, Reading, ::testing::ValuesIn(kReadings),
                         [](const auto& info) { return std::string(info.param.what); });

// The lists written and before_of run parallel to after and need its length. The indexes in
// signed_ point into after and name the notes that gain a sign; one that already showed its sign
// is not listed.
struct PlacingCase {
  const char* what;
  int keyFifths;
  std::vector<Note> before;    // the measure before the change; empty when all is new
  std::vector<Note> after;     // the measure after it, without its new signs
  std::vector<bool> written;   // which notes of after were written anew
  std::vector<int> before_of;  // for each note of after, its index in before, else -1
  std::vector<size_t> signed_;
};

class Placing : public ::testing::TestWithParam<PlacingCase> {};

TEST_P(Placing, MakesNewNotesReadRightAndKeepsTheOthers) {
  const auto& c = GetParam();
  const auto readBefore = AccidentalRule::Read(c.before, c.keyFifths);
  std::vector<AccidentalRule::Expectation> expected;
  for (size_t i = 0; i < c.after.size(); ++i) {
    AccidentalRule::Expectation e;
    e.written = c.written[i];
    // A kept note is held to what it read before the change, not to its alteration. A new note has
    // no earlier reading, so before is left as it was constructed.
    if (c.before_of[i] >= 0) e.before = readBefore[static_cast<size_t>(c.before_of[i])];
    expected.push_back(e);
  }
  // The case is const, so the signs are placed in a copy, which is then read again to prove their
  // effect and not just their indexes.
  auto notes = c.after;
  EXPECT_EQ(AccidentalRule::PlaceSigns(notes, c.keyFifths, expected), c.signed_);
  const auto readAfter = AccidentalRule::Read(notes, c.keyFifths);
  for (size_t i = 0; i < notes.size(); ++i) {
    if (c.written[i]) {
      EXPECT_EQ(readAfter[i], notes[i].alteration) << "new note " << i;
    } else {
      EXPECT_EQ(readAfter[i], expected[i].before) << "kept note " << i;
    }
  }
}

// In ARemovedSignThatALaterNoteReliedOn the key has F sharp, and the signed F sharp at 1 is
// deleted. The F at 2 would now read 0 from the natural at 0, so it gains a sign at index 1 of
// after. In ANoteOfAnotherVoiceAtTheSameMoment the new C natural beside the signed C sharp would
// leave the C at 1 unsure, so both the new note and that later one are signed.
const PlacingCase kPlacings[] = {
    {"ANewNaturalBesideAFlatOfTheKey",
     -1,
     {At(0, 'B', -1, 4)},
     {At(0, 'B', -1, 4), At(0, 'B', 0, 4)},
     {false, true},
     {0, -1},
     {0, 1}},
    {"ANewNaturalBesideASignedFlat",
     0,
     {At(0, 'B', -1, 4, true)},
     {At(0, 'B', -1, 4, true), At(0, 'B', 0, 4)},
     {false, true},
     {0, -1},
     {1}},
    {"ARemovedSignThatALaterNoteReliedOn",
     2,
     {At(0, 'F', 0, 4, true), At(1, 'F', 1, 4, true), At(2, 'F', 1, 4)},
     {At(0, 'F', 0, 4, true), At(2, 'F', 1, 4)},
     {false, false},
     {0, 2},
     {1}},
    {"ANewSignBeforeAnExistingNote",
     0,
     {At(2, 'A', 0, 4)},
     {At(0, 'A', 1, 4), At(2, 'A', 0, 4)},
     {true, false},
     {-1, 0},
     {0, 1}},
    {"ANoteThatTheKeyGivesNeedsNoSign",
     -2,
     {},
     {At(0, 'E', -1, 4), At(1, 'B', -1, 3)},
     {true, true},
     {-1, -1},
     {}},
    {"ATiedOverNoteNeedsNoSign",
     0,
     {Tied(At(0, 'C', 1, 5))},
     {Tied(At(0, 'C', 1, 5)), At(0, 'E', 0, 5)},
     {false, true},
     {0, -1},
     {}},
    {"AGraceNoteSetsTheSignForItsNote",
     0,
     {Grace(At(1, 'G', 1, 4, true), 1), At(1, 'G', 1, 4)},
     {Grace(At(1, 'G', 1, 4, true), 1), At(1, 'G', 1, 4), At(1, 'G', 0, 4)},
     {false, false, true},
     {0, 1, -1},
     {1, 2}},
    {"ANoteOfAnotherVoiceAtTheSameMoment",
     0,
     {At(0, 'C', 1, 5, true), At(1, 'C', 1, 5)},
     {At(0, 'C', 1, 5, true), At(0, 'C', 0, 5), At(1, 'C', 1, 5)},
     {false, true, false},
     {0, -1, 1},
     {1, 2}},
    {"DoubleSharpsAndFlats",
     0,
     {},
     {At(0, 'F', 2, 4), At(1, 'F', 1, 4), At(2, 'B', -2, 3)},
     {true, true, true},
     {-1, -1, -1},
     {0, 1, 2}},
    {"ARedundantSignStays",
     0,
     {At(0, 'F', 1, 4, true), At(1, 'F', 1, 4, true)},
     {At(1, 'F', 1, 4, true)},
     {false},
     {1},
     {}},
};

INSTANTIATE_TEST_SUITE_P(Rule, Placing, ::testing::ValuesIn(kPlacings),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace hostprogram
