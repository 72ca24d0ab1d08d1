/*
 * Tries a name twice. Read first calls WrittenPitch, which accepts just the form the program
 * writes, and returns its words if the key can hold them. A name turned down there goes through
 * Lenient, which throws for what is no pitch and otherwise gives the pitch meant. Read uses that
 * pitch only to show the right spelling in its message, so a name that needed Lenient ends in an
 * error each time.
 */
#include "hostprogram/document/NoteName.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "hostprogram/common/ProgramError.h"

namespace hostprogram {

namespace {

// An octave has at most three digits (-999 to 999, well inside what the
// pitch words hold); more accidentals than a word holds are refused before
// they are counted up.
constexpr size_t kMostOctaveDigits = 3;
constexpr size_t kMostAccidentals = 70000;
// Longer names are cut in messages.
constexpr size_t kMostShownName = 24;

// A cut name keeps its first 20 characters and gains three dots, 23 in all, which stays under the
// limit.
std::string Cut(std::string_view name) {
  if (name.size() <= kMostShownName) return std::string(name);
  return std::string(name.substr(0, kMostShownName - 4)) + "...";
}

std::string Shown(std::string_view name) {
  std::string quoted = "\"";
  quoted.append(Cut(name)).append("\"");
  if (name.size() <= kMostShownName) return quoted;
  return quoted + " (" + std::to_string(name.size()) + " characters)";
}

ProgramError NotAPitch(std::string_view name, const std::string& meant) {
  return ProgramError("", Shown(name) +
                              " is not a pitch name (a letter A-G, accidentals #, x or b, and "
                              "an octave, such as F#4 or Bb3)" +
                              meant);
}

// The alteration comes as text because Lenient also refuses names whose accidentals it has not
// summed, and then passes "so many" in place of a number.
ProgramError NotHeld(std::string_view name, const std::string& alteration) {
  return ProgramError("", Shown(name) + ": an alteration of " + alteration +
                              " semitones is beyond what the document's pitch words hold");
}

bool IsAccidental(char c) { return c == '#' || c == 'x' || c == 'b'; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

sim::PitchSpelling::Words NoteName::Read(std::string_view name, uint16_t key) {
  const std::optional<sim::PitchSpelling::Written> written = WrittenPitch(name);
  const sim::PitchSpelling::Written pitch = written ? *written : Lenient(name);
  // The range is checked before the form, so an alteration too large is reported as such even in a
  // misspelled name. F with 16384 'x' is 32768 semitones up and is refused under key 0; G major
  // already sharpens the F, which leaves 32767, and that is held.
  const auto words = sim::PitchSpelling::HeldFromWritten(pitch, key);
  if (!words) {
    throw NotHeld(name, std::to_string(pitch.alteration));
  }
  if (written) return *words;
  const std::string shown = sim::PitchSpelling::ToName(*words, key);
  // Lenient has found a letter, accidentals and then a digit or '-', so the search finds an end:
  // in C#b4 it stops at index 3 and the accidentals are the 2 characters "#b".
  const std::string_view accidentals = name.substr(1, name.find_first_not_of("#xb", 1) - 1);
  const bool sharps = accidentals.find_first_of("#x") != std::string_view::npos;
  const bool flats = accidentals.find('b') != std::string_view::npos;
  if (sharps && flats) {
    throw ProgramError("", Shown(name) +
                               " mixes sharps and flats; write the alteration one "
                               "way, as " +
                               Cut(shown));
  }
  throw ProgramError("", Shown(name) + " is written " + Cut(shown) +
                             " (one '#' first, then an 'x' for each double sharp; no leading "
                             "zeros in the octave)");
}

// "; did you mean Eb5?" where only the letter's case is amiss (eb5), else
// empty.
std::string NoteName::Meant(std::string_view name) {
  // The capitalized name must itself pass WrittenPitch, so eb5 brings up Eb5, while c04 gets no
  // hint because C04 would be refused too.
  if (name.empty() || name[0] < 'a' || name[0] > 'g') return "";
  std::string upper(name);
  upper[0] = static_cast<char>(upper[0] - 'a' + 'A');
  return WrittenPitch(upper) ? "; did you mean " + upper + "?" : "";
}

// The form the program writes: flats alone, or one sharp first and then
// double sharps; an octave without leading zeros, and no "-0".
std::optional<sim::PitchSpelling::Written> NoteName::WrittenPitch(std::string_view name) {
  if (name.empty() || name[0] < 'A' || name[0] > 'G') return std::nullopt;
  // More accidentals are refused by Lenient, before they are counted up.
  const size_t accidentals = std::min(name.find_first_not_of("#xb", 1), name.size()) - 1;
  if (accidentals > kMostAccidentals) return std::nullopt;
  const char* at = name.data();
  const char* const end = at + name.size();
  sim::PitchSpelling::Written pitch{*at++, 0, 0};
  if (at != end && *at == 'b') {
    for (; at != end && *at == 'b'; ++at) --pitch.alteration;
  } else {
    // Accidentals out of form are not caught here. The second '#' of C##4 stays in place, is
    // counted among the digits and fails the digit test below.
    if (at != end && *at == '#') {
      ++pitch.alteration;
      ++at;
    }
    for (; at != end && *at == 'x'; ++at) pitch.alteration += 2;
  }
  const bool negative = at != end && *at == '-';
  if (negative) ++at;
  const auto digits = static_cast<size_t>(end - at);
  // The length is tested before the next line reads a character, as nothing may be left after the
  // accidentals. It also keeps the octave within 999.
  if (digits == 0 || digits > kMostOctaveDigits) return std::nullopt;
  if (*at == '0' && (digits > 1 || negative)) return std::nullopt;
  int octave = 0;
  for (; at != end; ++at) {
    if (!IsDigit(*at)) return std::nullopt;
    octave = 10 * octave + (*at - '0');
  }
  pitch.octave = negative ? -octave : octave;
  return pitch;
}

sim::PitchSpelling::Written NoteName::Lenient(std::string_view name) {
  if (name.empty() || sim::PitchSpelling::LetterIndex(name.front()) < 0) {
    throw NotAPitch(name, Meant(name));
  }
  sim::PitchSpelling::Written pitch{name.front(), 0, 0};
  size_t at = 1;
  for (; at < name.size() && IsAccidental(name[at]); ++at) {
    // The letter is at index 0, so at is the number of the accidental at hand; the 70001st is
    // refused before it is added.
    if (at > kMostAccidentals) throw NotHeld(name, "so many");
    // Mixed accidentals simply add up: Dbx4 gives -1 + 2 = 1, which Read then shows as D#4.
    pitch.alteration += name[at] == '#' ? 1 : name[at] == 'x' ? 2 : -1;
  }
  const bool negative = at < name.size() && name[at] == '-';
  // at is at most the name's length, which substr accepts; a name that ends with its accidentals
  // gives an empty octave and is refused below.
  const std::string_view digits = name.substr(at + (negative ? 1 : 0));
  if (digits.empty() || digits.size() > kMostOctaveDigits ||
      !std::all_of(digits.begin(), digits.end(),
                   [](unsigned char c) { return std::isdigit(c) != 0; })) {
    throw NotAPitch(name, Meant(name));
  }
  int octave = 0;
  for (const char digit : digits) octave = 10 * octave + (digit - '0');
  pitch.octave = negative ? -octave : octave;
  return pitch;
}

}  // namespace hostprogram
