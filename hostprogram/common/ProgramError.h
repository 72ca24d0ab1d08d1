// The one error of the host program: a command line value, a score file or
// an output file that the program cannot use, or a module that lacks one of
// its commands. Its message says where the problem is (an option and its
// value, a file, a line and column, a staff and measure ...) and what it is,
// as the user is shown it.
#pragma once

#include <stdexcept>
#include <string>

namespace hostprogram {

// A problem that stops the program, its message "<place>: <problem>", or the
// problem alone where it has no place.
class ProgramError : public std::runtime_error {
 public:
  ProgramError(const std::string& place, const std::string& problem)
      : std::runtime_error(place.empty() ? problem : place + ": " + problem) {}

  // A command line value that the program cannot use:
  // "<option> <value>: <problem>".
  static ProgramError OfOption(const std::string& option, const std::string& value,
                               const std::string& problem) {
    return ProgramError(option + " " + value, problem);
  }

  // The same error with a wider place in front, such as the file's name.
  ProgramError Within(const std::string& outerPlace) const {
    return ProgramError(outerPlace, what());
  }
};

}  // namespace hostprogram
