// The score the host program runs the module on when it is given none: four
// staves in G major over two measures, three of them with the same rhythm
// (quarter, quarter, half | half, half) and the fourth with another, so that
// the pattern commands rewrite the first three and pass over the fourth.
#pragma once

#include "hostprogram/model/Score.h"

namespace hostprogram {

// The built-in demo score.
class DemoScore {
 public:
  static constexpr uint16_t kSourceStaff = 1;
  static constexpr uint16_t kFirstDestination = 2;
  static constexpr uint16_t kLastDestination = 4;
  // The staff whose rhythm differs from the source's.
  static constexpr uint16_t kOtherRhythm = 4;

  static Score Make();
};

}  // namespace hostprogram
