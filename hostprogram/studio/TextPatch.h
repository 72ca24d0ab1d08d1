// The change from one text to another as the part between what they share.
#pragma once

#include <cstddef>
#include <string>

namespace hostprogram {

// Turns one text into another: it keeps the start and the end the two share
// and puts the rest of the other text between them. A command changes a
// few measures of a score, so the patch of its file or engraving holds
// those measures, not the score.
struct TextPatch {
  size_t prefix = 0;  // bytes kept from the start
  size_t suffix = 0;  // bytes kept from the end
  std::string middle;

  // The patch that turns from into to.
  static TextPatch Between(const std::string& from, const std::string& to);
  // The text the patch turns from into; from must be the text it was made
  // from.
  std::string AppliedTo(const std::string& from) const;
};

}  // namespace hostprogram
