// Key values (keyCode) as the document stores them: a signed accidental count
// in bits 0-7 (flats negative, sharps positive), the mode in bits 8-13 (0
// major, 1 minor) and bits 14-15 clear. The readable form of a key counts
// fifths from -7 (seven flats) to 7 (seven sharps) in a major or minor mode.
#pragma once

#include <cstdint>

namespace hostprogram {

// Conversions between key values and fifths with a mode.
class KeyCode {
 public:
  static constexpr int kMostFifths = 7;

  static uint16_t FromFifths(int fifths, bool minor);

  // Whether the key value has a readable form: a count of -7 to 7, major or
  // minor, bits 14-15 clear.
  static bool IsReadable(uint16_t keyCode);
  static int Fifths(uint16_t keyCode);
  static bool IsMinor(uint16_t keyCode);
};

}  // namespace hostprogram
