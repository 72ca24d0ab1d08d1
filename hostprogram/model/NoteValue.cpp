#include "hostprogram/model/NoteValue.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <sstream>

namespace hostprogram {

namespace {

// The note values from the longest, by how many quarter notes they are
// worth as a power of two (long = 2^4 ... 1024th = 2^-8).
constexpr const char* kTypes[] = {"long", "breve", "whole", "half",  "quarter", "eighth", "16th",
                                  "32nd", "64th",  "128th", "256th", "512th",   "1024th"};
constexpr int kLongestPower = 4;
constexpr int kMostDots = 2;

// The beat groups of a meter, in beats: "3+2" as written, else groups of
// three in a compound meter, a group of three and then twos in an odd meter
// of five beats or more, and every beat its own group otherwise.
std::vector<int> BeatGroups(const std::string& beats) {
  std::vector<int> groups;
  std::stringstream in(beats);
  for (std::string part; std::getline(in, part, '+');) groups.push_back(std::atoi(part.c_str()));
  const bool additive =
      groups.size() > 1 && std::all_of(groups.begin(), groups.end(), [](int g) { return g > 0; });
  if (additive) return groups;
  const int count = groups.empty() ? 4 : groups.front();
  groups.clear();
  if (count <= 0) return {4};
  if (count > 3 && count % 3 == 0) return std::vector<int>(static_cast<size_t>(count / 3), 3);
  if (count >= 5 && count % 2 == 1) {
    groups.push_back(3);
    groups.insert(groups.end(), static_cast<size_t>((count - 3) / 2), 2);
    return groups;
  }
  return std::vector<int>(static_cast<size_t>(count), 1);
}

}  // namespace

std::optional<NoteValue> NoteValue::Of(int64_t length, int64_t divisions) {
  if (length <= 0 || divisions <= 0) return std::nullopt;
  for (int dots = 0; dots <= kMostDots; ++dots) {
    // length = base * (2^(dots+1) - 1) / 2^dots, base = divisions * 2^power.
    const int64_t scaled = length << dots;
    const int64_t parts = (int64_t{2} << dots) - 1;
    if (scaled % parts != 0) continue;
    const int64_t base = scaled / parts;
    for (int i = 0; i < static_cast<int>(std::size(kTypes)); ++i) {
      const int power = kLongestPower - i;
      const bool fits = power >= 0 ? base == (divisions << power) : (base << -power) == divisions;
      if (fits) return NoteValue{kTypes[i], dots};
    }
  }
  return std::nullopt;
}

std::optional<std::vector<int64_t>> NoteValue::TiedPieces(int64_t position, int64_t length,
                                                          int64_t divisions,
                                                          const std::string& beats, int beatType) {
  if (beatType <= 0 || (4 * divisions) % beatType != 0) return std::nullopt;
  const int64_t beat = 4 * divisions / beatType;
  // The measure's group boundaries that fall inside the note cut it.
  const std::vector<int> groups = BeatGroups(beats);
  std::vector<int64_t> cuts;
  int64_t at = 0;
  const int64_t end = position + length;
  for (size_t g = 0; at < end; g = (g + 1) % groups.size()) {
    at += beat * groups[g];
    if (at > position && at < end) cuts.push_back(at);
  }
  cuts.push_back(end);
  // Neighbouring groups join while one note value still writes them.
  std::vector<int64_t> pieces;
  int64_t from = position;
  for (int64_t cut : cuts) {
    const int64_t piece = cut - from;
    if (!pieces.empty() && Of(pieces.back() + piece, divisions)) {
      pieces.back() += piece;
    } else {
      pieces.push_back(piece);
    }
    from = cut;
  }
  for (int64_t piece : pieces) {
    if (!Of(piece, divisions)) return std::nullopt;
  }
  return pieces;
}

std::string NoteValue::Words() const {
  std::string name = type;
  if (type == "whole" || type == "half") name += " note";
  if (type == "16th") name = "sixteenth";
  const std::string dotted = dots == 0 ? "" : dots == 1 ? "dotted " : "double-dotted ";
  const bool vowel = dotted.empty() && name.front() == 'e';
  return (vowel ? "an " : "a ") + dotted + name;
}

}  // namespace hostprogram
