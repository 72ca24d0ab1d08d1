#include "hostprogram/studio/TextPatch.h"

#include <algorithm>

namespace hostprogram {

namespace {

// A byte that continues a UTF-8 character rather than starting one.
bool Continues(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Whether a cut at a place of a text falls inside one of its characters.
bool Inside(const std::string& text, size_t at) { return at < text.size() && Continues(text[at]); }

}  // namespace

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

TextPatch TextPatch::BetweenCharacters(const std::string& from, const std::string& to) {
  TextPatch patch = Between(from, to);
  // A cut inside a character moves to its start: the shared bytes of two
  // characters that differ further on are not a character of their own.
  size_t prefix = patch.prefix;
  while (prefix > 0 && (Inside(from, prefix) || Inside(to, prefix))) --prefix;
  size_t suffix = patch.suffix;
  while (suffix > 0 && (Inside(from, from.size() - suffix) || Inside(to, to.size() - suffix))) {
    --suffix;
  }
  return {prefix, suffix, to.substr(prefix, to.size() - prefix - suffix)};
}

std::string TextPatch::AppliedTo(const std::string& from) const {
  std::string text;
  text.reserve(prefix + middle.size() + suffix);
  text.append(from, 0, prefix).append(middle).append(from, from.size() - suffix, suffix);
  return text;
}

size_t TextPatch::Utf16Length(const std::string& text, size_t from, size_t count) {
  size_t units = 0;
  for (size_t i = from; i < from + count; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (!Continues(text[i])) ++units;
    // A character of four bytes is two UTF-16 units.
    if (byte >= 0xF0) ++units;
  }
  return units;
}

}  // namespace hostprogram
