// The few system services the module needs, behind one small interface.
//
// On Windows these are the system calls themselves. On Linux they follow a
// contract that every host program there keeps: the name "FINALE.EXE" stands
// for the process's global symbol scope, "FINDEMO.EXE" for nothing, and
// functions (the host's FX_ functions and MessageBoxW) are found in that scope
// by name.
#pragma once

#include <cstdint>

namespace platform {

// Handle of a module that is already loaded; the module never loads one.
using ModuleHandle = void*;

// Finds a loaded module by file name; null when none is loaded. The returned
// handle is not owned: it is never released.
ModuleHandle FindLoadedModule(const char* name);

// Finds an exported function of a loaded module by name; null when absent or
// when module is null.
void* FindFunction(ModuleHandle module, const char* name);

// Shows the system's modal error box (error icon, OK only) over owner and
// returns when the user closes it. text and title are zero-terminated UTF-16,
// owned by the caller and only read during the call.
void ShowErrorBox(void* owner, const char16_t* text, const char16_t* title);

}  // namespace platform
