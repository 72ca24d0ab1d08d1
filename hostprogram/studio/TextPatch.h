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
  // The same for UTF-8 texts, its cuts between characters, so that the
  // middle is whole UTF-8 and the page can count the kept parts in its own
  // string units.
  static TextPatch BetweenCharacters(const std::string& from, const std::string& to);
  // The text the patch turns from into; from must be the text it was made
  // from.
  std::string AppliedTo(const std::string& from) const;
  // The bytes of from that the patch drops.
  size_t Removed(const std::string& from) const { return from.size() - prefix - suffix; }

  // The UTF-16 code units (JavaScript's string length) of UTF-8 bytes.
  static size_t Utf16Length(const std::string& text, size_t from, size_t count);
};

}  // namespace hostprogram
