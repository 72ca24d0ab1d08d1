// The host side of plug-in loading: a host program loads a module by path,
// finds its seven entry points by name and unloads it when done. Host
// programs only; the module itself never loads another module.
#pragma once

#include <string>

#include "host/HostAbi.h"

namespace hostprogram {

// The seven entry points of a loaded module, one field each as
// ZT_ENTRY_POINTS names it; pointers into the module, valid while it stays
// loaded. How and when to call them: host/HostAbi.h.
struct ModuleEntryPoints {
#define ZT_ENTRY_POINT_FIELD(name, field) name##_Fn field = nullptr;
  ZT_ENTRY_POINTS(ZT_ENTRY_POINT_FIELD)
#undef ZT_ENTRY_POINT_FIELD
};

// One loaded module. On Linux the module is opened with RTLD_NOW |
// RTLD_LOCAL, so that nothing of it leaks into the global symbol scope where
// it looks for the host's functions; on Windows with LoadLibraryW.
class ModuleLoader {
 public:
  ModuleLoader() = default;
  ModuleLoader(const ModuleLoader&) = delete;
  ModuleLoader& operator=(const ModuleLoader&) = delete;
  ~ModuleLoader() { Unload(); }

  // Loads the module at path (UTF-8) and finds all seven entry points; false
  // with Error() set when the file cannot be loaded or lacks one of them, in
  // which case nothing stays loaded. A bare file name is a file in the
  // current folder, as for every other file the program is given, never one
  // found on the system's search path for libraries.
  bool Load(const std::string& path);
  void Unload();
  bool IsLoaded() const { return handle_ != nullptr; }
  const ModuleEntryPoints& EntryPoints() const { return entryPoints_; }
  const std::string& Error() const { return error_; }

  // Makes the loaded module's calls of function, which it imports from the
  // system library named library (case ignored), reach replacement instead;
  // replacement must have the same signature and calling convention. True
  // when the module imports the function and the import now points at
  // replacement. A test host uses this to receive the module's real calls of
  // system functions, such as its message box, in place of the system.
  // A Linux module imports nothing of the kind: it finds the host's functions
  // and its message box by name in the host program, so there the answer is
  // always false.
  bool RedirectImport(const char* library, const char* function, void* replacement);

  // The directory of the running program, without a trailing separator;
  // empty when the system does not say.
  static std::string ProgramDirectory();

  // The version the module file carries in its version information
  // ("1.0.2.0"), empty when it carries none (as a Linux module never does).
  static std::string FileVersion(const std::string& path);

 private:
  static void* Open(const std::string& path, std::string& error);
  static void* Symbol(void* handle, const char* name);
  static void Close(void* handle);

  bool FindAll();

  void* handle_ = nullptr;
  ModuleEntryPoints entryPoints_;
  std::string error_;
};

}  // namespace hostprogram
