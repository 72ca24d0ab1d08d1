// Guards the program against aborting: whatever escapes its body ends in an
// error message and a failed status, never in std::terminate.
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <sstream>
#include <stdexcept>
#include <string>

#include "hostprogram/cli/ProgramGuard.h"

namespace hostprogram {
namespace {

struct Escape {
  const char* what;
  std::function<int()> body;
  int status;
  const char* said;
};

const Escape kEscapes[] = {
    {"the body's own status", [] { return 3; }, 3, ""},
    {"out of memory", []() -> int { throw std::bad_alloc(); }, ProgramGuard::kExitFailed,
     "error: out of memory\n"},
    {"a standard exception", []() -> int { throw std::length_error("basic_string::_M_create"); },
     ProgramGuard::kExitFailed, "error: basic_string::_M_create\n"},
    {"anything else", []() -> int { throw 42; }, ProgramGuard::kExitFailed,
     "error: the program failed on an unknown error\n"},
};

TEST(ProgramGuard, NoExceptionEndsTheProgram) {
  for (const auto& c : kEscapes) {
    std::ostringstream err;
    EXPECT_EQ(ProgramGuard::Run(c.body, err), c.status) << c.what;
    EXPECT_EQ(err.str(), c.said) << c.what;
  }
}

}  // namespace
}  // namespace hostprogram
