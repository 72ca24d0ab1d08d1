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
  // Inline, as it is asked for at every note of a score.
  sim::PitchSpelling::Words Read(std::string_view name, uint16_t key) {
    const uint64_t tag = Tag(name, key);
    const Remembered& place = remembered_[PlaceOf(tag)];
    if (tag != 0 && place.tag == tag) return place.words;
    return Spell(name, key, tag);
  }

 private:
  // A name of up to four characters under a key as one number: the key, the
  // characters and their count; 0 for a longer name, which is not
  // remembered.
  static uint64_t Tag(std::string_view name, uint16_t key) {
    if (name.empty() || name.size() > 4) return 0;
    uint64_t characters = 0;
    for (size_t i = 0; i < name.size(); ++i) {
      characters |= uint64_t{static_cast<unsigned char>(name[i])} << (24 - 8 * i);
    }
    return uint64_t{key} << 40 | characters << 8 | name.size();
  }
  // The place of a tag among kPlaces: the top bits of the tag times an odd
  // constant whose bits are well mixed, so that tags that differ a little
  // fall far apart.
  static size_t PlaceOf(uint64_t tag) {
    return static_cast<size_t>((tag * 0x9E3779B97F4A7C15u) >> 56);
  }
  // NoteName's words for a name not remembered, remembered from now on
  // where it has a tag.
  sim::PitchSpelling::Words Spell(std::string_view name, uint16_t key, uint64_t tag);

  // The last name spelled of those whose tag falls on a place.
  struct Remembered {
    uint64_t tag = 0;
    sim::PitchSpelling::Words words;
  };
  static constexpr size_t kPlaces = 256;
  std::array<Remembered, kPlaces> remembered_{};
};

}  // namespace hostprogram
