// A score of the score model (a JSON score file's) as MusicXML text, for the
// engraver: a part for each staff, a voice for each layer, the keys (with
// naturals for the sharps or flats a key change drops), a time signature for
// each measure's length, a clef for the staff's range, and an accidental on
// every note that would not read as its pitch, the layers of a staff's
// measure read together as a musician reads them. The text is for engraving
// only; the score file stays JSON.
#pragma once

#include <string>

#include "hostprogram/model/Score.h"

namespace hostprogram {

// MusicXML for engraving a score.
class ScoreEngraving {
 public:
  static std::string Of(const Score& score);
};

}  // namespace hostprogram
