// Loading a module on Linux: dlopen, dlsym and dlclose.
#include <dlfcn.h>
#include <unistd.h>

#include <climits>

#include "hostprogram/session/ModuleLoader.h"

namespace hostprogram {

void* ModuleLoader::Open(const std::string& path, std::string& error) {
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    // dlerror hands over the latest failure and clears it, so it is called once and its result
    // kept; it can be null, hence the fallback text.
    const char* text = dlerror();
    error = text != nullptr ? text : "cannot load " + path;
  }
  return handle;
}

void* ModuleLoader::Symbol(void* handle, const char* name) { return dlsym(handle, name); }

void ModuleLoader::Close(void* handle) { dlclose(handle); }

bool ModuleLoader::RedirectImport(const char* /*library*/, const char* /*function*/,
                                  void* /*replacement*/) {
  return false;
}

std::string ModuleLoader::FileVersion(const std::string& /*path*/) { return {}; }

std::string ModuleLoader::ProgramDirectory() {
  char path[PATH_MAX];
  // readlink writes no terminating zero, so the string below is built from the returned length.
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return {};
  const std::string full(path, static_cast<size_t>(length));
  const auto slash = full.rfind('/');
  // Cuts at the last slash, leaving it out: "/opt/app/host" gives "/opt/app".
  return slash == std::string::npos ? std::string() : full.substr(0, slash);
}

}  // namespace hostprogram
