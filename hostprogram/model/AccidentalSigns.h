// The accidental signs as MusicXML names them, and the alteration each shows,
// for every part that writes or reads a sign: the MusicXML writer and reader
// and the engraving of JSON scores.
#pragma once

#include <optional>
#include <string_view>

namespace hostprogram {

// Accidental signs by name.
class AccidentalSigns {
 public:
  // The sign that shows an alteration ("natural", "flat-flat",
  // "triple-sharp"); none beyond three sharps or flats, which have no sign.
  static std::optional<std::string_view> NameOf(int alteration);
  // The alteration a sign shows, its other spellings included
  // ("sharp-sharp", "natural-flat"); none for a sign of quarter tones or of
  // another system.
  static std::optional<int> AlterationOf(std::string_view name);
};

}  // namespace hostprogram
