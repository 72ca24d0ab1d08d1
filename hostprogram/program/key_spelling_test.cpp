// Guards spelling name after name under one key after another against
// spelling a name otherwise than NoteName does on its own: a stale key kept
// after the key changes, an octave or accidental counted wrongly, a name out
// of the written form not refused with NoteName's words.
#include <gtest/gtest.h>

#include <string>

#include "hostprogram/ProgramError.h"
#include "hostprogram/program/KeySpelling.h"
#include "hostprogram/program/NoteName.h"

namespace hostprogram {
namespace {

// NoteName's words for the name under key, or its refusal.
std::string Spelled(std::string_view name, uint16_t key, KeySpelling* spelling) {
  try {
    const auto words = spelling != nullptr ? spelling->Read(name, key) : NoteName::Read(name, key);
    return std::to_string(words.pitchWord1) + " " + std::to_string(words.pitchWord2);
  } catch (const ProgramError& error) {
    return error.what();
  }
}

TEST(KeySpelling, SpellsEveryNameAsNoteNameDoesWhateverKeyCameBefore) {
  const char* names[] = {"C4",  "B3",  "F#4", "Bb3",   "Ebb5", "Fx2",  "G#x-1", "A0",
                         "D-4", "E999", "C-999", "Cb#4", "C04",  "H4",   "F##4",  "C-0"};
  // Sharps and flats up to seven, minor keys, and key values beyond seven
  // (taken as seven), one after another and back.
  const uint16_t keys[] = {0x0000, 0x0001, 0x00FF, 0x0007, 0x00F9, 0x0102, 0x0080, 0x0001, 0x0000};
  KeySpelling spelling;
  for (const uint16_t key : keys) {
    for (const char* name : names) {
      EXPECT_EQ(Spelled(name, key, &spelling), Spelled(name, key, nullptr)) << name << " " << key;
    }
  }
}

}  // namespace
}  // namespace hostprogram
