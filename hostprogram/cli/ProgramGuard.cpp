/*
 * Runs the body in one try block whose handlers go from narrow to wide: bad_alloc is itself a
 * std::exception, so it must come first.
 */
#include "hostprogram/cli/ProgramGuard.h"

#include <exception>
#include <new>

namespace hostprogram {

int ProgramGuard::Run(const std::function<int()>& body, std::ostream& err) {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    err << "error: out of memory\n";
  } catch (const std::exception& error) {
    err << "error: " << error.what() << "\n";
  } catch (...) {
    err << "error: the program failed on an unknown error\n";
  }
  return kExitFailed;
}

}  // namespace hostprogram
