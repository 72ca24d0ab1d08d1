// Lists of names as messages show them: joined by commas, and, when long
// (every staff of a large score), cut after the first few with a count of
// the rest, so that a message stays readable.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace hostprogram {

// Joining names for messages.
class ListText {
 public:
  static constexpr size_t kMostShown = 10;

  // "a, b, c", or "a, b, ... c (and 40 more)" past most names: the first
  // most - 1 names, then the last, and how many were left out.
  static std::string Join(const std::vector<std::string>& names, size_t most = kMostShown);

  // The names as choices: "a or b", "a, b or c", and past most names cut as
  // Join cuts them: "a, b, ... or z (and 40 more)".
  static std::string Either(const std::vector<std::string>& names, size_t most = kMostShown);
};

}  // namespace hostprogram
