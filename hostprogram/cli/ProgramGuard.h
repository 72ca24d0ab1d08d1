// The host program's last line of defence: no exception ends it.
#pragma once

#include <functional>
#include <ostream>

namespace hostprogram {

// Runs the program's body and turns every exception that escapes it into an
// error message and an exit status, so that the program never aborts.
class ProgramGuard {
 public:
  // The status the program exits with when the body throws.
  static constexpr int kExitFailed = 1;

  // The body's status; for an exception that escapes it, "error: <what it
  // says>" (out of memory, say) on err and kExitFailed.
  static int Run(const std::function<int()>& body, std::ostream& err);
};

}  // namespace hostprogram
