// The error of a score that cannot be read, written or used: where the
// problem is (a file, a line and column, a staff and measure ...) and what it
// is.
#pragma once

#include <stdexcept>
#include <string>

namespace hostprogram {

// A problem with a score, its message "<place>: <problem>".
class ScoreError : public std::runtime_error {
 public:
  ScoreError(const std::string& place, const std::string& problem)
      : std::runtime_error(place.empty() ? problem : place + ": " + problem) {}

  // The same error with a wider place in front, such as the file's name.
  ScoreError Within(const std::string& outerPlace) const { return ScoreError(outerPlace, what()); }
};

}  // namespace hostprogram
