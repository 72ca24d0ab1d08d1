#include "hostprogram/program/SpelledNames.h"

#include "hostprogram/program/NoteName.h"

namespace hostprogram {

sim::PitchSpelling::Words SpelledNames::Read(std::string_view name, uint16_t key) {
  const uint64_t tag = Tag(name, key);
  Remembered& place = remembered_[PlaceOf(tag)];
  if (tag != 0 && place.tag == tag) return place.words;
  const sim::PitchSpelling::Words words = NoteName::Read(name, key);
  if (tag != 0) place = {tag, words};
  return words;
}

uint64_t SpelledNames::Tag(std::string_view name, uint16_t key) {
  if (name.empty() || name.size() > 4) return 0;
  uint64_t characters = 0;
  for (size_t i = 0; i < name.size(); ++i) {
    characters |= uint64_t{static_cast<unsigned char>(name[i])} << (24 - 8 * i);
  }
  return uint64_t{key} << 40 | characters << 8 | name.size();
}

// The top bits of the tag times an odd constant whose bits are well mixed,
// so that tags that differ a little fall far apart.
size_t SpelledNames::PlaceOf(uint64_t tag) {
  return static_cast<size_t>((tag * 0x9E3779B97F4A7C15u) >> 56);
}

}  // namespace hostprogram
