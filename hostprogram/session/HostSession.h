// A host program's session with one plug-in module: loads it, drives its
// entry points as the notation program does, and runs its commands on the
// simulated host's document.
//
// Order of calls: Open loads the module, points its import of the system
// message box (on Windows) at the host's AlertBox, and calls
// FinaleExtensionVersion with the host's version word and
// FinaleExtensionInit; ListCommands enumerates (both record forms) and asks
// each command's menu state; RunCommand makes the region the current
// selection and invokes; Close calls FinaleExtensionTerminate and unloads.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hostprogram/session/HostWindow.h"
#include "hostprogram/session/ModuleLoader.h"
#include "simhost/CommandInfo.h"
#include "simhost/Host.h"
#include "simhost/Region.h"

namespace hostprogram {

// One loaded module and the host it runs in.
class HostSession {
 public:
  // Enumeration stops here even if a module keeps answering 1.
  static constexpr int16_t kMaxCommands = 256;

  explicit HostSession(sim::Host& host) : host_(host) {}
  HostSession(const HostSession&) = delete;
  HostSession& operator=(const HostSession&) = delete;
  ~HostSession() { Close(); }

  // false with Error() set when the module cannot be loaded.
  bool Open(const std::string& modulePath);
  void Close();
  bool IsOpen() const { return loader_.IsLoaded(); }
  const std::string& Error() const { return loader_.Error(); }

  // What the module answered at start-up.
  uint32_t VersionAnswer() const { return versionAnswer_; }
  int32_t InitResult() const { return initResult_; }
  uint32_t InitFlags() const { return initFlags_; }

  // The commands the 8-bit enumeration names, with the UTF-16 record of the
  // same index and the menu state of each.
  std::vector<sim::CommandInfo> ListCommands();
  // How many commands the UTF-16 enumeration named in the last ListCommands.
  int16_t Utf16CommandCount() const { return utf16CommandCount_; }
  int32_t MenuStatus(int16_t index);

  // Makes region the document's selection and invokes the command with a
  // region record of it; the module's answer.
  int16_t RunCommand(int16_t index, const sim::Region& region);
  int16_t SetSource(const sim::Region& region) { return RunCommand(0, region); }

  // The window handle the session passes to Invoke (and so the owner of the
  // module's alerts).
  void* Window() { return window_.Handle(); }

 private:
  bool ReadCommand(int16_t index, sim::CommandInfo& info);
  bool ReadCommandUtf16(int16_t index, sim::CommandInfo& info);

  sim::Host& host_;
  ModuleLoader loader_;
  uint32_t versionAnswer_ = 0;
  int32_t initResult_ = 0;
  uint32_t initFlags_ = 0;
  int16_t utf16CommandCount_ = 0;
  HostWindow window_;
};

}  // namespace hostprogram
