#include "hostprogram/studio/TextPatch.h"

#include <algorithm>

namespace hostprogram {

TextPatch TextPatch::Between(const std::string& from, const std::string& to) {
  const size_t most = std::min(from.size(), to.size());
  size_t prefix = 0;
  while (prefix < most && from[prefix] == to[prefix]) ++prefix;
  size_t suffix = 0;
  while (suffix < most - prefix && from[from.size() - 1 - suffix] == to[to.size() - 1 - suffix]) {
    ++suffix;
  }
  return {prefix, suffix, to.substr(prefix, to.size() - prefix - suffix)};
}

std::string TextPatch::AppliedTo(const std::string& from) const {
  std::string text;
  text.reserve(prefix + middle.size() + suffix);
  text.append(from, 0, prefix).append(middle).append(from, from.size() - suffix, suffix);
  return text;
}

}  // namespace hostprogram
