// How a musician reads the alteration of each note of one staff and measure,
// and which accidental signs make every note read as its pitch.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace hostprogram {

// The reading rule of written music. A sign holds for its letter and octave
// on its staff to the end of the measure; otherwise the key signature gives
// the alteration. A note tied over from an earlier note keeps that note's
// pitch without a sign (and sets nothing for the notes after it). Notes at
// the same moment count with the notes before them, in any voice: a sign on
// one of them holds for the others of its letter and octave, and two that
// disagree leave an unsigned note there unreadable.
//
// Pitches are written pitches (a transposing staff's, under its written
// key); positions are in any one unit of the measure.
class AccidentalRule {
 public:
  // Grace notes come before the note at their position, in their order.
  static constexpr int kMainNote = std::numeric_limits<int>::max();

  struct Note {
    int64_t position = 0;
    int graceOrder = kMainNote;  // a grace note's place in the measure's grace notes
    char letter = 'C';
    int octave = 4;
    int alteration = 0;       // the pitch's alteration in semitones
    std::optional<int> sign;  // the alteration its accidental sign shows
    bool tiedOver = false;    // the note ends a tie
  };

  // What must hold of a note when signs are placed.
  struct Expectation {
    bool written = false;       // the note was written anew: it must read as its pitch
    std::optional<int> before;  // else: its reading before the change, which it keeps
  };

  // The alteration a musician reads for each note; none where the notes at
  // its moment leave it unsure.
  static std::vector<std::optional<int>> Read(const std::vector<Note>& notes, int keyFifths);

  // Gives a sign to every note that needs one: a note written anew that would
  // not read as its pitch, and any other note whose reading would differ from
  // its reading before and from its pitch. Signs already there stay. Returns
  // the indices of the notes that got a sign.
  static std::vector<size_t> PlaceSigns(std::vector<Note>& notes, int keyFifths,
                                        const std::vector<Expectation>& expected);

  // The alteration the key signature gives a letter.
  static int KeyAlteration(int keyFifths, char letter);

 private:
  struct Pass;
};

}  // namespace hostprogram
