// Spelled pitches of the simulated document: the two pitch words of a note
// record, the MIDI key they sound as, the pitch as it is written (letter,
// alteration, octave) and pitch names such as "F#5".
//
// pitchWord1 is the diatonic step counted from middle C (C4 = 0, D4 = 1,
// B3 = -1). pitchWord2 is the alteration in semitones against what the key
// signature gives that letter. The key value's low byte, read as a signed
// 8-bit number, counts sharps (positive, in the order F C G D A E B) or flats
// (negative, in the order B E A D G C F); counts beyond 7 are taken as 7.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sim {

// Conversions between pitch words, MIDI keys and pitch names under a key.
class PitchSpelling {
 public:
  struct Words {
    int16_t pitchWord1 = 0;
    int16_t pitchWord2 = 0;

    bool operator==(const Words&) const = default;
  };

  // A pitch as it is written: its letter ('C' ... 'B'), its alteration in
  // semitones (the sounding one, whatever sign is shown) and its octave.
  struct Written {
    char letter = 'C';
    int alteration = 0;
    int octave = 4;

    bool operator==(const Written&) const = default;
  };

  // Index of a letter, C = 0 ... B = 6; -1 for any other character.
  static int LetterIndex(char letter);

  // Semitones the key signature adds to a letter (0 = C ... 6 = B): +1, 0 or -1.
  static int KeyAlteration(int letter, uint16_t keyValue);

  // MIDI key of a spelled pitch under a key; 60 is C4. Not clamped to 0-127.
  static int MidiKey(Words words, uint16_t keyValue);

  // Pitch words of a written pitch (its letter one of C ... B) under a key,
  // and the written pitch of pitch words.
  static Words FromWritten(Written pitch, uint16_t keyValue);
  static Written ToWritten(Words words, uint16_t keyValue);
  // The same for any letter, alteration and octave, checked: none when one
  // of the 16-bit words cannot hold the pitch (its step from middle C, or
  // its alteration against what the key gives the letter).
  static std::optional<Words> HeldFromWritten(Written pitch, uint16_t keyValue);

  // A written pitch moved by an interval of letter steps and semitones (both
  // negative downwards, octaves included): the letter moves by the steps and
  // the alteration makes up the semitones, so a major second down from F#4
  // is E4 and from C4 is Bb3.
  static Written Transposed(Written pitch, int steps, int semitones);

  // Pitch words of a name: a letter A-G, accidentals ('#' sharp, 'x' double
  // sharp, 'b' flat, any number of them) and an octave number ("C4", "Bb3",
  // "Cx4", "Ebb2", "C-1"). Throws std::invalid_argument on anything else.
  static Words FromName(std::string_view name, uint16_t keyValue);

  // The name of a spelled pitch under a key, in the form FromName reads, with
  // 'x' for each pair of sharps.
  static std::string ToName(Words words, uint16_t keyValue);
  // The same name added to the end of out.
  static void AppendName(std::string& out, Words words, uint16_t keyValue);
};

}  // namespace sim
