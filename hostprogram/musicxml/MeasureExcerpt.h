// A score cut down to a few of its measures.
#pragma once

#include <cstdint>
#include <string>

namespace hostprogram {

// The text of a partwise score that holds only measures first..last (in file
// order, 1-based) of every part. The first measure kept carries the
// attributes in effect there (divisions, key, time, staves, clefs,
// transposition), so that the excerpt reads as the same music.
class MeasureExcerpt {
 public:
  static std::string Of(const std::string& text, uint16_t first, uint16_t last);
};

}  // namespace hostprogram
