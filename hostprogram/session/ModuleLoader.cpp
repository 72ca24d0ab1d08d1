// The entry point lookup common to every system.
#include "hostprogram/session/ModuleLoader.h"

#include <type_traits>

namespace hostprogram {

bool ModuleLoader::Load(const std::string& path) {
  Unload();
  error_.clear();
  handle_ = Open(path, error_);
  if (handle_ == nullptr) return false;
  if (FindAll()) return true;
  Unload();
  return false;
}

void ModuleLoader::Unload() {
  if (handle_ != nullptr) Close(handle_);
  handle_ = nullptr;
  entryPoints_ = ModuleEntryPoints{};
}

bool ModuleLoader::FindAll() {
  std::string missing;
  auto bind = [&](const char* name, auto& slot) {
    slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(Symbol(handle_, name));
    if (slot == nullptr) missing += (missing.empty() ? "" : ", ") + std::string(name);
  };
#define ZT_BIND_ENTRY_POINT(name, field) bind(#name, entryPoints_.field);
  ZT_ENTRY_POINTS(ZT_BIND_ENTRY_POINT)
#undef ZT_BIND_ENTRY_POINT
  if (missing.empty()) return true;
  error_ = "the module lacks " + missing;
  return false;
}

}  // namespace hostprogram
