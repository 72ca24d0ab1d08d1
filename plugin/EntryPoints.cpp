// The seven entry points. Each is a firewall: an exception from the module's
// code (a failed allocation, say) ends the call with the entry point's
// failure value and never reaches the host; whatever the call owned, frames
// included, is released as the exception unwinds.
#include "plugin/EntryPoints.h"

#include <cstdint>

#include "host/HostVersion.h"
#include "plugin/CommandEntry.h"
#include "plugin/CommandTable.h"
#include "plugin/PluginState.h"

ZT_EXPORT uint32_t ZT_CALL FinaleExtensionVersion(uint32_t hostVersion) try {
  host::SetHostVersion(hostVersion);
  return hostVersion;
} catch (...) {
  return 0;
}

ZT_EXPORT int32_t ZT_CALL FinaleExtensionInit(void* /*ignored*/, uint32_t* flags) try {
  if (flags != nullptr) *flags |= 1u;
  return 1;
} catch (...) {
  return 0;
}

ZT_EXPORT int16_t ZT_CALL FinaleExtensionEnumerate(void* /*ignored*/, int16_t index,
                                                   void* record) try {
  const CommandDescription* command = CommandTable::Find(index);
  if (command == nullptr || record == nullptr) return 0;
  CommandTable::FillRecord(*command, static_cast<uint8_t*>(record));
  return 1;
} catch (...) {
  return 0;
}

ZT_EXPORT int16_t ZT_CALL FinaleExtensionEnumerate_UTF16(void* /*ignored*/, int16_t index,
                                                         void* record) try {
  const CommandDescription* command = CommandTable::Find(index);
  if (command == nullptr || record == nullptr) return 0;
  CommandTable::FillRecordUtf16(*command, static_cast<uint8_t*>(record));
  return 1;
} catch (...) {
  return 0;
}

ZT_EXPORT int32_t ZT_CALL FinaleExtensionGetMenuStatus(int16_t index) try {
  if (index >= 1 && index <= 3) return PluginState::SourceIsSet() ? 1 : 0;
  return 1;
} catch (...) {
  return 0;
}

// A failure inside a command skips its alert: the alert could fail as well.
ZT_EXPORT int16_t ZT_CALL FinaleExtensionInvoke(void* window, int16_t command, void* region) try {
  return CommandEntry::Invoke(window, command, region);
} catch (...) {
  return 0;
}

// Nothing is held to release, and nothing runs that could throw.
ZT_EXPORT void ZT_CALL FinaleExtensionTerminate(void) {}
