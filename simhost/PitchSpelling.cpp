/*
 * Converts pitches between 16-bit word pairs, written letter, alteration and octave, MIDI keys and
 * text names. The first word fixes letter and octave; the second holds only what the key signature
 * does not supply, so every conversion to or from words needs the key the words were made under.
 * Parsing goes from name to written pitch to words, and naming runs the same path backwards.
 * Nothing is kept between calls.
 */
#include "simhost/PitchSpelling.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>
#include <stdexcept>

#include "host/HostAbi.h"

namespace sim {

namespace {

constexpr int kLetterSemitones[7] = {0, 2, 4, 5, 7, 9, 11};
// Where each letter (C ... B) stands in the order in which sharps (F C G D
// A E B) and flats (B E A D G C F) are added to a key signature.
constexpr int kSharpRank[7] = {1, 3, 5, 0, 2, 4, 6};
constexpr int kFlatRank[7] = {5, 3, 1, 6, 4, 2, 0};
constexpr char kLetterNames[] = "CDEFGAB";

// Rounds towards negative infinity for a positive b, where plain division would round towards
// zero: -1 by 7 gives -1, and -8 by 7 gives -2. Steps below middle C need this to land in the
// octave beneath.
int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

int FloorMod(int a, int b) { return a - FloorDiv(a, b) * b; }

// Consumes the signs from the caller's view, leaving the octave text at its front. Mixed signs add
// up, so "#x" gives 3.
int ParseAccidentals(std::string_view& rest) {
  int alteration = 0;
  while (!rest.empty() && (rest.front() == '#' || rest.front() == 'x' || rest.front() == 'b')) {
    alteration += rest.front() == '#' ? 1 : rest.front() == 'x' ? 2 : -1;
    rest.remove_prefix(1);
  }
  return alteration;
}

int ParseOctave(std::string_view rest, std::string_view name) {
  const bool negative = !rest.empty() && rest.front() == '-';
  if (negative) rest.remove_prefix(1);
  // The whole remainder must be digits, which rejects trailing text, and the limit of three keeps
  // stoi and the later 16-bit step in range.
  if (rest.empty() || rest.size() > 3 ||
      !std::all_of(rest.begin(), rest.end(), [](char c) { return std::isdigit(c) != 0; })) {
    throw std::invalid_argument("not a pitch name: " + std::string(name));
  }
  const int octave = std::stoi(std::string(rest));
  return negative ? -octave : octave;
}

}  // namespace

int PitchSpelling::LetterIndex(char letter) {
  // The length of 7 leaves out the terminating null, so a null character is not taken for a
  // letter.
  const char* p = std::char_traits<char>::find(kLetterNames, 7, letter);
  return p == nullptr ? -1 : static_cast<int>(p - kLetterNames);
}

int PitchSpelling::KeyAlteration(int letter, uint16_t keyValue) {
  if (letter < 0 || letter > 6) return 0;
  const int count = hostabi::key_word::Fifths(keyValue);
  // A letter is altered once the count passes its rank: with one sharp only F, rank 0, is raised.
  if (count > 0) return kSharpRank[letter] < count ? 1 : 0;
  if (count < 0) return kFlatRank[letter] < -count ? -1 : 0;
  return 0;
}

int PitchSpelling::MidiKey(Words words, uint16_t keyValue) {
  // Step -1 gives letter 6 and octave -1, so B3 is 60 - 12 + 11 = 59 without key or alteration.
  const int letter = FloorMod(words.pitchWord1, 7);
  const int octave = FloorDiv(words.pitchWord1, 7);
  return 60 + 12 * octave + kLetterSemitones[letter] + KeyAlteration(letter, keyValue) +
         words.pitchWord2;
}

// The casts narrow unchecked, so the caller must keep the pitch within the words.
PitchSpelling::Words PitchSpelling::FromWritten(Written pitch, uint16_t keyValue) {
  const int letter = LetterIndex(pitch.letter);
  return {static_cast<int16_t>((pitch.octave - 4) * 7 + letter),
          static_cast<int16_t>(pitch.alteration - KeyAlteration(letter, keyValue))};
}

std::optional<PitchSpelling::Words> PitchSpelling::HeldFromWritten(Written pitch,
                                                                   uint16_t keyValue) {
  const int letter = LetterIndex(pitch.letter);
  if (letter < 0) return std::nullopt;
  // Computed in 64 bits so that an extreme octave cannot overflow before the range check.
  const int64_t step = (int64_t{pitch.octave} - 4) * 7 + letter;
  const int64_t alteration = int64_t{pitch.alteration} - KeyAlteration(letter, keyValue);
  const auto fits = [](int64_t word) {
    return word >= std::numeric_limits<int16_t>::min() &&
           word <= std::numeric_limits<int16_t>::max();
  };
  if (!fits(step) || !fits(alteration)) return std::nullopt;
  return Words{static_cast<int16_t>(step), static_cast<int16_t>(alteration)};
}

// Steps are counted from a C so far down that no step word lies below it,
// so that the letter and octave come from plain division.
PitchSpelling::Written PitchSpelling::ToWritten(Words words, uint16_t keyValue) {
  constexpr int kOctavesBelow = 4682;  // 7 * 4682 > 32768
  // The lowest step, -32768, becomes 6 here, which is letter B in octave -4678.
  const int step = words.pitchWord1 + 7 * kOctavesBelow;
  const int letter = step % 7;
  return {kLetterNames[letter], words.pitchWord2 + KeyAlteration(letter, keyValue),
          4 + step / 7 - kOctavesBelow};
}

PitchSpelling::Written PitchSpelling::Transposed(Written pitch, int steps, int semitones) {
  const int from = pitch.octave * 7 + LetterIndex(pitch.letter);
  const int to = from + steps;
  const int letter = FloorMod(to, 7);
  const int octave = FloorDiv(to, 7);
  // The semitones between the two unaltered letters. C5 moved by -1 step and -2 semitones reaches
  // B4, a natural move of -1, leaving an alteration of -1: Bb4.
  const int naturalMove = (octave - pitch.octave) * 12 + kLetterSemitones[letter] -
                          kLetterSemitones[LetterIndex(pitch.letter)];
  return {kLetterNames[letter], pitch.alteration + semitones - naturalMove, octave};
}

PitchSpelling::Words PitchSpelling::FromName(std::string_view name, uint16_t keyValue) {
  if (name.empty() || LetterIndex(name.front()) < 0) {
    throw std::invalid_argument("not a pitch name: " + std::string(name));
  }
  std::string_view rest = name.substr(1);
  const int alteration = ParseAccidentals(rest);
  const int octave = ParseOctave(rest, name);
  return FromWritten({name.front(), alteration, octave}, keyValue);
}

std::string PitchSpelling::ToName(Words words, uint16_t keyValue) {
  std::string name;
  AppendName(name, words, keyValue);
  return name;
}

// The name is put together in place, in room made for it at the end of out.
void PitchSpelling::AppendName(std::string& out, Words words, uint16_t keyValue) {
  const Written pitch = ToWritten(words, keyValue);
  char octave[12];
  const char* const octaveEnd = std::to_chars(octave, octave + sizeof octave, pitch.octave).ptr;
  const auto flats = static_cast<size_t>(pitch.alteration < 0 ? -pitch.alteration : 0);
  // An odd sharp is written before the double ones, so an alteration of 3 reads "#x".
  const auto sharp = static_cast<size_t>(pitch.alteration > 0 ? pitch.alteration % 2 : 0);
  const auto doubleSharps = static_cast<size_t>(pitch.alteration > 0 ? pitch.alteration / 2 : 0);
  const size_t start = out.size();
  out.resize(start + 1 + flats + sharp + doubleSharps + static_cast<size_t>(octaveEnd - octave));
  char* at = out.data() + start;
  *at++ = pitch.letter;
  at = std::fill_n(at, flats, 'b');
  at = std::fill_n(at, sharp, '#');
  at = std::fill_n(at, doubleSharps, 'x');
  std::copy(static_cast<const char*>(octave), octaveEnd, at);
}

}  // namespace sim
