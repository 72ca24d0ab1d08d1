/*
 * Packs a signed count of fifths and a mode into one 16-bit key value and takes them out again,
 * with a check for values that have no readable form.
 */
#include "hostprogram/score/KeyCode.h"

namespace hostprogram {

namespace {

constexpr uint16_t kCountBits = 0x00FF;
constexpr int kModeShift = 8;
constexpr uint16_t kModeBits = 0x3F;
constexpr uint16_t kInvalidBits = 0xC000;
constexpr uint16_t kMinor = 1;

uint16_t Mode(uint16_t keyCode) { return (keyCode >> kModeShift) & kModeBits; }

}  // namespace

uint16_t KeyCode::FromFifths(int fifths, bool minor) {
  // Narrowing to eight bits keeps a negative count out of the mode bits: -3 becomes 0xFD, and with
  // minor 0x01FD.
  const auto count = static_cast<uint16_t>(static_cast<uint8_t>(static_cast<int8_t>(fifths)));
  return static_cast<uint16_t>(count | (minor ? kMinor << kModeShift : 0));
}

bool KeyCode::IsReadable(uint16_t keyCode) {
  const int fifths = Fifths(keyCode);
  return (keyCode & kInvalidBits) == 0 && Mode(keyCode) <= kMinor && fifths >= -kMostFifths &&
         fifths <= kMostFifths;
}

int KeyCode::Fifths(uint16_t keyCode) { return static_cast<int8_t>(keyCode & kCountBits); }

bool KeyCode::IsMinor(uint16_t keyCode) { return Mode(keyCode) == kMinor; }

}  // namespace hostprogram
