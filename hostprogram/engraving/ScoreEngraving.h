// A score of the score model (a JSON score file's) as MusicXML text, for the
// engraver: a part for each staff, a voice for each layer, the keys, a time
// signature for each measure's length, a clef for the staff's range, and
// accidentals where the key and the measure so far do not give a note's
// alteration. The text is for engraving only; the score file stays JSON.
#pragma once

#include <string>

#include "hostprogram/score/Score.h"

namespace hostprogram {

// MusicXML for engraving a score.
class ScoreEngraving {
 public:
  static std::string Of(const Score& score);
};

}  // namespace hostprogram
