// The host functions the simulated host exports by name. All of them work on
// sim::TheHost() and log every call. On Windows they are exported from the
// host program's executable; on Linux from the executable's global symbol
// scope, together with the MessageBoxW alert.
#pragma once

#include <cstdint>

#include "host/HostAbi.h"

// The fourteen FX_ functions, declared from ZT_HOST_FUNCTIONS with their
// types; their contract is at the types in host/HostAbi.h.
ZT_HOST_FUNCTIONS(ZT_DECLARE_EXPORT)

#if !defined(_WIN32)
// The module's message box on Linux, found by name: AlertBox.
ZT_DECLARE_EXPORT(MessageBoxW)
#endif

namespace sim {

// The host's stand-in for the system message box, of MessageBoxW_Fn's type:
// on Linux the exported MessageBoxW, on Windows the target of the module's
// redirected import of user32's MessageBoxW. The alert is recorded (and
// shown by the host program); the answer is 1, OK.
int32_t ZT_CALL AlertBox(void* owner, const char16_t* text, const char16_t* title, uint32_t type);

// The host function exported under name, as a lookup by name finds it; null
// for a name the host does not export or one its fault plan has it lack.
void* ExportedFunction(const char* name);

}  // namespace sim
