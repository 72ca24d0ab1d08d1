// Note names spelled into pitch words under one key after another, as the
// cells of a score are built: the pitch words of each letter (natural, in
// octave 4) are worked out once for the key, and a name in the form the
// program writes is spelled from them. pitchWord1 counts diatonic steps from
// middle C and pitchWord2 the alteration against what the key gives the
// letter (see PitchSpelling), so that an octave is seven steps more and a
// sharp one semitone more.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "simhost/PitchSpelling.h"

namespace hostprogram {

// NoteName::Read for name after name.
class KeySpelling {
 public:
  // The pitch words of name under key; throws as NoteName::Read does.
  sim::PitchSpelling::Words Read(std::string_view name, uint16_t key);

 private:
  void UseKey(uint16_t key);

  bool ready_ = false;
  uint16_t key_ = 0;
  std::array<sim::PitchSpelling::Words, 7> letters_;  // A to G under key_
};

}  // namespace hostprogram
