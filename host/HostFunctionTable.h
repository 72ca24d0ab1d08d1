// Binds the host's exported FX_ functions by name, each on its first use.
//
// The host module is looked up once ("FINALE.EXE", else "FINDEMO.EXE") and
// each function once; a function the host lacks is remembered as absent and
// never looked up again. Callers test for null and fall back to their default.
#pragma once

#include "host/HostAbi.h"

namespace host {

// One enumerator per host function, in the order of ZT_HOST_FUNCTIONS.
enum class HostFunction {
#define ZT_HOST_FUNCTION_ID(name, id) id,
  ZT_HOST_FUNCTIONS(ZT_HOST_FUNCTION_ID)
#undef ZT_HOST_FUNCTION_ID
      Count
};

class HostFunctionTable {
 public:
  // Looks up a function by its exported name; null when absent.
  using Lookup = void* (*)(const char* name);

  // The bound function, or null when the host does not export it.
  static void* Function(HostFunction which);

  template <typename Fn>
  static Fn Get(HostFunction which) {
    return reinterpret_cast<Fn>(Function(which));
  }

  // Test seam, never called by the module itself: forget every binding and
  // look functions up through lookup from now on (null restores the
  // host-module lookup).
  static void ResetForTesting(Lookup lookup);

  static const char* NameOf(HostFunction which);
};

}  // namespace host
