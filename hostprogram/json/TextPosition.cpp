/*
 * Finds a place by looking only at the text before the offset: its line breaks give the line, the
 * bytes since the last one the column.
 */
#include "hostprogram/json/TextPosition.h"

#include <algorithm>

namespace hostprogram {

TextPosition TextPosition::At(std::string_view text, size_t offset) {
  const std::string_view before = text.substr(0, std::min(offset, text.size()));
  const size_t lineStart = before.rfind('\n');
  TextPosition position;
  position.line = 1 + static_cast<size_t>(std::count(before.begin(), before.end(), '\n'));
  // In "ab\ncd", offset 4 gives lineStart 2 and column 1 + 4 - 2 - 1 = 2.
  position.column =
      1 + (lineStart == std::string_view::npos ? before.size() : before.size() - lineStart - 1);
  return position;
}

std::string TextPosition::ToString() const {
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace hostprogram
