// Note names spelled into pitch words by NoteName, the short ones (nearly
// all) remembered with their words by name and key: a score names the same
// few pitches over and over, and building a large document spells every one.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "simhost/PitchSpelling.h"

namespace hostprogram {

// NoteName::Read for name after name.
class SpelledNames {
 public:
  // The pitch words of name under key; throws as NoteName::Read does.
  sim::PitchSpelling::Words Read(std::string_view name, uint16_t key);

 private:
  // A name of up to four characters under a key as one number: the key, the
  // characters and their count; 0 for a longer name, which is not
  // remembered.
  static uint64_t Tag(std::string_view name, uint16_t key);
  // The place of a tag among kPlaces.
  static size_t PlaceOf(uint64_t tag);

  // The last name spelled of those whose tag falls on a place.
  struct Remembered {
    uint64_t tag = 0;
    sim::PitchSpelling::Words words;
  };
  static constexpr size_t kPlaces = 256;
  std::array<Remembered, kPlaces> remembered_{};
};

}  // namespace hostprogram
