// Windows services: module and symbol lookup and the modal message box.
#include <windows.h>

#include "platform/Platform.h"

namespace platform {

ModuleHandle FindLoadedModule(const char* name) {
  return reinterpret_cast<ModuleHandle>(GetModuleHandleA(name));
}

void* FindFunction(ModuleHandle module, const char* name) {
  if (module == nullptr) return nullptr;
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(module), name));
}

void ShowErrorBox(void* owner, const char16_t* text, const char16_t* title) {
  // A handle that no longer names a window would make the box fail; show it
  // without an owner instead.
  HWND window = static_cast<HWND>(owner);
  if (window != nullptr && !IsWindow(window)) window = nullptr;
  MessageBoxW(window, reinterpret_cast<const wchar_t*>(text),
              reinterpret_cast<const wchar_t*>(title), MB_ICONERROR | MB_OK);
}

}  // namespace platform
