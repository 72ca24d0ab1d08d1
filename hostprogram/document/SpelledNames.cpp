/*
 * Spells a name through NoteName and remembers its words under a nonzero tag; a refused name
 * throws before anything is stored.
 */
#include "hostprogram/document/SpelledNames.h"

#include "hostprogram/document/NoteName.h"

namespace hostprogram {

sim::PitchSpelling::Words SpelledNames::Spell(std::string_view name, uint16_t key, uint64_t tag) {
  const sim::PitchSpelling::Words words = NoteName::Read(name, key);
  if (tag != 0) remembered_[PlaceOf(tag)] = {tag, words};
  return words;
}

}  // namespace hostprogram
