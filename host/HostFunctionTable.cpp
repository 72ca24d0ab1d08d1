/*
 * Resolves host functions lazily into a static array indexed by enumerator. Function marks a
 * binding as made, and LookUp then fetches the address by exported name, from the test lookup if
 * one is set and from the host module otherwise.
 */
#include "host/HostFunctionTable.h"

#include "platform/Platform.h"

namespace host {

namespace {

constexpr int kCount = static_cast<int>(HostFunction::Count);

// Expanded from the same macro list as the enumerators, so each name sits at its enumerator's
// index.
const char* const kNames[kCount] = {
#define ZT_HOST_FUNCTION_NAME(name, id) #name,
    ZT_HOST_FUNCTIONS(ZT_HOST_FUNCTION_NAME)
#undef ZT_HOST_FUNCTION_NAME
};

struct Binding {
  bool bound = false;
  void* function = nullptr;
};

Binding bindings[kCount];
bool moduleFound = false;
platform::ModuleHandle hostModule = nullptr;
HostFunctionTable::Lookup testLookup = nullptr;

platform::ModuleHandle HostModule() {
  if (!moduleFound) {
    // Set before the search, so a failed search is final too.
    moduleFound = true;
    hostModule = platform::FindLoadedModule("FINALE.EXE");
    if (hostModule == nullptr) hostModule = platform::FindLoadedModule("FINDEMO.EXE");
  }
  return hostModule;
}

void* LookUp(const char* name) {
  if (testLookup != nullptr) return testLookup(name);
  return platform::FindFunction(HostModule(), name);
}

}  // namespace

const char* HostFunctionTable::NameOf(HostFunction which) {
  return kNames[static_cast<int>(which)];
}

void* HostFunctionTable::Function(HostFunction which) {
  Binding& binding = bindings[static_cast<int>(which)];
  if (!binding.bound) {
    binding.bound = true;
    binding.function = LookUp(NameOf(which));
  }
  return binding.function;
}

void HostFunctionTable::ResetForTesting(Lookup lookup) {
  testLookup = lookup;
  // Without this, functions already bound would keep their old addresses and absent ones would
  // stay absent.
  for (Binding& binding : bindings) binding = Binding{};
  moduleFound = false;
  hostModule = nullptr;
}

}  // namespace host
