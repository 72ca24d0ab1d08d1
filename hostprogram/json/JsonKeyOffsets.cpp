/*
 * Scans a JSON text once from the front, keeping a stack of open containers so that it can tell a
 * key from a string value. Strings are stepped over whole, so brackets and commas inside them
 * never count.
 */
#include "hostprogram/json/JsonKeyOffsets.h"

#include <vector>

namespace hostprogram {

size_t JsonKeyOffsets::Of(std::string_view text, size_t index) {
  std::vector<char> open;  // the '{' or '[' of each container around the scan
  bool keyNext = false;    // the next string is a key
  size_t keys = 0;
  for (size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    if (c == '"') {
      // The count moves on only for keys. In {"a":1,"b":2} with index 1, the quote at 1 counts as
      // key 0 and the quote at 7 is returned.
      if (keyNext && keys++ == index) return at;
      keyNext = false;
      at = StringEnd(text, at);
    } else if (c == '{' || c == '[') {
      open.push_back(c);
      keyNext = c == '{';
    } else if (c == '}' || c == ']') {
      if (!open.empty()) open.pop_back();
      keyNext = false;
    } else if (c == ',') {
      keyNext = !open.empty() && open.back() == '{';
    }
  }
  return text.size();
}

size_t JsonKeyOffsets::StringEnd(std::string_view text, size_t start) {
  for (size_t at = start + 1; at < text.size(); ++at) {
    if (text[at] == '\\') {
      // Skips the escaped character, so that \" does not end the string.
      ++at;
    } else if (text[at] == '"') {
      return at;
    }
  }
  return text.size();
}

}  // namespace hostprogram
