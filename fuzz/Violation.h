// How the hostile host and the fuzz targets report a broken rule: a clear
// message on standard error, then abort(), which the fuzzer records as a crash
// together with the input that caused it.
#pragma once

#include <cstdio>
#include <cstdlib>

[[noreturn]] inline void Violation(const char* what) {
  std::fprintf(stderr, "FUZZ CHECK FAILED: %s\n", what);
  std::abort();
}

inline void Require(bool holds, const char* what) {
  if (!holds) Violation(what);
}
