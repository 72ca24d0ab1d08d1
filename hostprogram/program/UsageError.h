// A value on the command line that the program cannot use, such as a staff
// the score does not have; its message names the option and the problem.
#pragma once

#include <stdexcept>
#include <string>

namespace hostprogram {

// A bad command line value: "<option> <value>: <problem>".
class UsageError : public std::runtime_error {
 public:
  UsageError(const std::string& option, const std::string& value, const std::string& problem)
      : std::runtime_error(option + " " + value + ": " + problem) {}
};

}  // namespace hostprogram
