// Where the keys of a JSON text's objects stand, for naming the line and
// column of a problem with a key that the parser reports only by its name
// and its turn among the keys.
#pragma once

#include <cstddef>
#include <string_view>

namespace hostprogram {

// Finding object keys in a JSON text.
class JsonKeyOffsets {
 public:
  // The byte offset of the opening quote of key number index (counted from 0
  // over the keys of every object, in the order of the text); text.size()
  // when the text has fewer keys. The text must be well-formed JSON up to
  // that key, as it is when the parser has read the key.
  static size_t Of(std::string_view text, size_t index);

 private:
  // The offset of the closing quote of the string that opens at start.
  static size_t StringEnd(std::string_view text, size_t start);
};

}  // namespace hostprogram
