// The entry point lookup common to every system.
#include "hostprogram/session/ModuleLoader.h"

#include <filesystem>
#include <type_traits>

namespace hostprogram {

bool ModuleLoader::Load(const std::string& path) {
  Unload();
  error_.clear();
  const std::filesystem::path given(path);
  // A bare name would send the system loader along its library search path; with /tmp as current
  // folder, "x.so" becomes "/tmp/x.so".
  const std::string file =
      given.has_parent_path() ? path : std::filesystem::absolute(given).string();
  handle_ = Open(file, error_);
  if (handle_ == nullptr) {
    // The error is about the file the caller named; its name goes in front.
    const std::string prefix = file + ": ";
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    if (error_.rfind(prefix, 0) == 0) error_ = error_.substr(prefix.size());
    return false;
  }
  if (FindAll()) return true;
  // Clears the handle and the table but not error_, so the list of missing names survives.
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
  // Binds every name before judging, so one error lists all that are missing, joined by ", ".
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
