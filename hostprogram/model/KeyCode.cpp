/*
 * Leaves the bit layout to the host's key_word helpers and adds only the range check for readable
 * keys.
 */
#include "hostprogram/model/KeyCode.h"

#include "host/HostAbi.h"

namespace hostprogram {

namespace key_word = hostabi::key_word;

uint16_t KeyCode::FromFifths(int fifths, bool minor) {
  return key_word::Of(fifths, minor ? key_word::kMinor : key_word::kMajor);
}

bool KeyCode::IsReadable(uint16_t keyCode) {
  const int fifths = Fifths(keyCode);
  return !key_word::IsInvalid(keyCode) && key_word::Mode(keyCode) <= key_word::kMinor &&
         fifths >= -kMostFifths && fifths <= kMostFifths;
}

int KeyCode::Fifths(uint16_t keyCode) { return key_word::Fifths(keyCode); }

// False for every mode other than minor, so it means major only when IsReadable holds.
bool KeyCode::IsMinor(uint16_t keyCode) { return key_word::Mode(keyCode) == key_word::kMinor; }

}  // namespace hostprogram
