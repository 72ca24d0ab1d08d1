// One edit of a text: a byte range and what takes its place.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace hostprogram {

// Replaces bytes start..end (end excluded) with text; start == end inserts.
struct Splice {
  size_t start = 0;
  size_t end = 0;
  std::string text;
};

// Applies splices that do not overlap (insertions may sit at the edge of a
// range) to a text; every byte outside them is copied as it is. Throws
// std::logic_error for overlapping splices.
std::string ApplySplices(const std::string& text, std::vector<Splice> splices);

}  // namespace hostprogram
