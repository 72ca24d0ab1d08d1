// The host's duration and position units for one score.
#pragma once

#include <cstdint>
#include <optional>

#include "hostprogram/musicxml/ScoreTree.h"

namespace hostprogram {

// A score counts time in divisions of a quarter note, and each part may
// change its divisions. The reader first counts in ticks, the least common
// multiple of every divisions value of the score to a quarter note, in which
// every length of the file is whole. The document then counts in a unit of
// its own, the first of these that makes every length of the file whole and
// holds the longest entry in the host's 16-bit durations:
//
//   1. a common multiple of the ticks and the host's own 1024 to a quarter
//      note (1024 itself for divisions that are powers of two, 3072 for
//      triplets), so that positions given in host units convert exactly;
//   2. the ticks themselves, the divisions' own unit;
//   3. the least unit in which every length of the file is whole, made a
//      multiple of 1024 as in 1;
//   4. that least unit itself.
class DurationUnits {
 public:
  static constexpr int64_t kHostPerQuarter = 1024;
  // The longest duration the host holds, in units.
  static constexpr int64_t kLongestDuration = 0xFFFF;
  // The most ticks or units to a quarter note that the reader counts in.
  static constexpr int64_t kMostPerQuarter = 0x7FFFFFFF;

  // The ticks to a quarter note of a score. Throws ProgramError at the
  // <divisions> that is not a positive whole number, or from which on the
  // common multiple grows past kMostPerQuarter.
  static int64_t TicksPerQuarter(const ScoreTree& tree);

  // The unit for a score of ticksPerQuarter ticks to a quarter note, whose
  // lengths in ticks have lengthsDivisor as their greatest common divisor
  // (0 for a score without lengths) and whose longest entry lasts
  // longestEntry ticks; none when no unit holds it.
  static std::optional<DurationUnits> Choose(int64_t ticksPerQuarter, int64_t lengthsDivisor,
                                             int64_t longestEntry);

  int64_t PerQuarter() const { return perQuarter_; }
  // Units of a length given at 1024 to a quarter note, rounded down.
  int64_t FromHostUnits(int64_t length) const { return length * perQuarter_ / kHostPerQuarter; }
  // Units of a whole number of ticks (a length or position of the file);
  // none when they come to more than most.
  std::optional<int64_t> FromTicks(int64_t ticks, int64_t most) const;

 private:
  DurationUnits(int64_t ticksPerQuarter, int64_t perQuarter)
      : ticksPerQuarter_(ticksPerQuarter), perQuarter_(perQuarter) {}

  int64_t ticksPerQuarter_;
  int64_t perQuarter_;
};

}  // namespace hostprogram
