// The host's duration and position units for one score.
#pragma once

#include <cstdint>

#include "hostprogram/musicxml/ScoreTree.h"

namespace hostprogram {

// A score counts time in divisions of a quarter note, and each part may
// change its divisions. The document counts time in units per quarter note:
// a common multiple of every divisions value in the score, so that every
// duration and position of the file is a whole number of units and equal
// lengths stay equal whichever divisions they were written in. Where it fits
// the host's 16-bit durations, the unit is also a whole fraction of the
// host's own 1024 to a quarter note (1024 itself for divisions that are
// powers of two, 3072 for triplets), so that positions given in that unit
// convert exactly; otherwise it is the least common multiple of the
// divisions alone.
class DurationUnits {
 public:
  // Throws ProgramError when a divisions value is not a positive whole
  // number, or the common multiple is too large for the host's 16-bit
  // durations to hold a quarter note.
  explicit DurationUnits(const ScoreTree& tree);

  static constexpr int64_t kHostPerQuarter = 1024;

  int64_t PerQuarter() const { return perQuarter_; }
  // Units of a length given at 1024 to a quarter note, rounded down.
  int64_t FromHostUnits(int64_t length) const { return length * perQuarter_ / kHostPerQuarter; }
  // Units of a length written in divisions under the given divisions.
  int64_t Convert(int64_t length, int64_t divisions) const {
    return length * (perQuarter_ / divisions);
  }

 private:
  int64_t perQuarter_ = 1;
};

}  // namespace hostprogram
