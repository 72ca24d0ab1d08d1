/*
 * Builds an edited copy of a text in one forward pass over its sorted edits.
 */
#include "hostprogram/musicxml/Splice.h"

#include <algorithm>
#include <stdexcept>

namespace hostprogram {

std::string ApplySplices(const std::string& text, std::vector<Splice> splices) {
  // Ordering equal starts by end puts an insertion at 5 before a replacement of 5..8, which the
  // check below requires; insertions at one place keep their given order.
  std::stable_sort(splices.begin(), splices.end(), [](const Splice& a, const Splice& b) {
    return a.start != b.start ? a.start < b.start : a.end < b.end;
  });
  std::string result;
  result.reserve(text.size());
  size_t copied = 0;
  for (const auto& splice : splices) {
    if (splice.start < copied || splice.end < splice.start || splice.end > text.size()) {
      throw std::logic_error("overlapping edits of the score text");
    }
    result.append(text, copied, splice.start - copied);
    result.append(splice.text);
    copied = splice.end;
  }
  result.append(text, copied, std::string::npos);
  return result;
}

}  // namespace hostprogram
