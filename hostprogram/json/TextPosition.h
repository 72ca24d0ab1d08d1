// The line and column of a byte in a text, for naming the place of a problem
// that a parser reports as a byte count.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace hostprogram {

// A place in a text: line and column, both counted from 1; the column counts
// bytes.
struct TextPosition {
  size_t line = 1;
  size_t column = 1;

  // The place of the byte at offset (counted from 0); an offset past the end
  // names the place just after the last byte.
  static TextPosition At(std::string_view text, size_t offset);

  // "line 3, column 7"
  std::string ToString() const;
  bool operator==(const TextPosition&) const = default;
};

}  // namespace hostprogram
