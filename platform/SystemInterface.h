// What the binary interface between the module and its host takes from the
// system: the calling convention of every function that crosses it, how a
// binary marks the functions it exports, and the signature of the system's
// modal message box, with which the module shows its alerts. The binary
// interface (host/HostAbi.h) refers to these; nothing here runs.
#pragma once

#include <cstdint>

// Calling convention of every function crossing the interface. On 64-bit
// Windows there is one convention; the macro keeps the declarations honest.
#if defined(_WIN32)
#define ZT_CALL __cdecl
#else
#define ZT_CALL
#endif

// Marks a definition or declaration as exported, with C linkage, from the
// binary being built: the module's entry points, and a host program's
// functions (on Linux into the global symbol scope, where the module finds
// them).
#if defined(_WIN32)
#define ZT_EXPORT extern "C" __declspec(dllexport)
#else
#define ZT_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace platform {

// The message box's type for an error alert: error icon, OK button only.
constexpr uint32_t kErrorBoxType = 0x10;

}  // namespace platform

extern "C" {

// [main-thread, during Invoke] The alert: on Windows the system's, on Linux
// the one a host program exports under the same name.
// owner: the window passed to Invoke, not owned; may be null.
// text and title: zero-terminated UTF-16, the module's, only read.
// type: platform::kErrorBoxType. Returns when the user closes the alert, 1
// for OK.
typedef int32_t(ZT_CALL* MessageBoxW_Fn)(void* owner, const char16_t* text, const char16_t* title,
                                         uint32_t type);
}
