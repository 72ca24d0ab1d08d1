// The note names of JSON score files, read strictly: exactly the names that
// the program writes back unchanged, so that a pitch is never stored as
// another pitch, nor its name changed on the way through. A name is a
// letter A-G; then no accidental, flats ('b', any number), or sharps ('#'
// at most once and first, then 'x' for each pair: '#', 'x', '#x', 'xx' ...);
// then the octave, -999 to 999 without leading zeros, '-' before octaves
// below 0 (C4 is middle C). The document's two 16-bit pitch words must hold
// the pitch under the key it is spelled in: its step from middle C (which
// every such octave keeps within a word) and its alteration against what
// the key gives the letter.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "simhost/PitchSpelling.h"

namespace hostprogram {

// Reading note names into pitch words.
class NoteName {
 public:
  // The pitch words of name under key; throws a ProgramError (without a
  // place) that says what is wrong with the name.
  static sim::PitchSpelling::Words Read(std::string_view name, uint16_t key);

 private:
  static std::string Meant(std::string_view name);
  // The written pitch of a name in the form the program writes, as nearly
  // every name of a file is, read in one pass; none for any other name,
  // which is read leniently to say what is wrong with it.
  static std::optional<sim::PitchSpelling::Written> WrittenPitch(std::string_view name);
  // The written pitch a name stands for, the name taken leniently (any
  // accidentals in any order, leading zeros); throws for what is no pitch
  // name at all, and for more accidentals than any word holds.
  static sim::PitchSpelling::Written Lenient(std::string_view name);
};

}  // namespace hostprogram
