// Guards remembering spelled note names against giving a name other words
// than NoteName gives it: a name taken for another that falls on the same
// place, or for the same name under another key, a name that differs only
// in a character past its end, a refused name remembered as spelled.
#include <gtest/gtest.h>

#include <string>

#include "hostprogram/common/ProgramError.h"
#include "hostprogram/document/NoteName.h"
#include "hostprogram/document/SpelledNames.h"

namespace hostprogram {
namespace {

// The words of name under key, or the refusal, from names or, without
// them, from NoteName on its own.
std::string Spelled(std::string_view name, uint16_t key, SpelledNames* names) {
  try {
    const auto words = names != nullptr ? names->Read(name, key) : NoteName::Read(name, key);
    return std::to_string(words.pitchWord1) + " " + std::to_string(words.pitchWord2);
  } catch (const ProgramError& error) {
    return error.what();
  }
}

TEST(SpelledNames, SpellsEveryNameAsNoteNameDoes) {
  const std::string_view names[] = {"C4",
                                    "B3",
                                    "F#4",
                                    "Bb3",
                                    "Ebb5",
                                    "Fx2",
                                    "A0",
                                    "E999",
                                    "D-4",
                                    "C-0",
                                    "C04",
                                    "H4",
                                    "F##4",
                                    "G#x-1",
                                    "C-999",
                                    std::string_view("C4\0", 3),
                                    std::string_view("C\0"
                                                     "4",
                                                     3)};
  // Sharps and flats, key values beyond seven, one key after another and
  // back, each name twice under each, so that the second comes from memory.
  const uint16_t keys[] = {0x0000, 0x0001, 0x00FF, 0x0007, 0x00F9, 0x0102, 0x0080, 0x0001, 0x0000};
  SpelledNames remembered;
  for (int round = 0; round < 2; ++round) {
    for (const uint16_t key : keys) {
      for (const auto name : names) {
        EXPECT_EQ(Spelled(name, key, &remembered), Spelled(name, key, nullptr))
            << std::string(name) << " " << key;
      }
    }
  }
}

}  // namespace
}  // namespace hostprogram
