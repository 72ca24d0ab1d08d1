// Linux stand-in for the Windows services: the host program exports its
// functions into the global symbol scope, where they are found by name.
#include <dlfcn.h>

#include <cstdio>
#include <string>

#include "platform/Platform.h"
#include "platform/SystemInterface.h"

namespace platform {

ModuleHandle FindLoadedModule(const char* name) {
  if (std::string(name) != "FINALE.EXE") return nullptr;
  return dlopen(nullptr, RTLD_LAZY);
}

void* FindFunction(ModuleHandle module, const char* name) {
  if (module == nullptr) return nullptr;
  return dlsym(module, name);
}

namespace {

std::string Narrow(const char16_t* text) {
  std::string out;
  for (const char16_t* p = text; *p != 0; ++p) {
    const char16_t c = *p;
    out += c < 0x80 ? static_cast<char>(c) : '?';
  }
  return out;
}

}  // namespace

void ShowErrorBox(void* owner, const char16_t* text, const char16_t* title) {
  auto messageBox =
      reinterpret_cast<MessageBoxW_Fn>(FindFunction(FindLoadedModule("FINALE.EXE"), "MessageBoxW"));
  if (messageBox != nullptr) {
    messageBox(owner, text, title, kErrorBoxType);
    return;
  }
  std::fprintf(stderr, "%s: %s\n", Narrow(title).c_str(), Narrow(text).c_str());
}

}  // namespace platform
