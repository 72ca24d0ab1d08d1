// The seven functions the host calls, exported under fixed, undecorated names
// with C linkage. The host calls them one at a time on its own thread.
#include <cstdint>

#include "host/HostAbi.h"
#include "host/HostVersion.h"
#include "plugin/CommandEntry.h"
#include "plugin/CommandTable.h"
#include "plugin/PluginState.h"

#if defined(_WIN32)
#define ZT_EXPORT extern "C" __declspec(dllexport)
#else
#define ZT_EXPORT extern "C" __attribute__((visibility("default")))
#endif

// Stores the host's version word and returns it unchanged.
ZT_EXPORT uint32_t ZT_CALL FinaleExtensionVersion(uint32_t hostVersion) {
  host::SetHostVersion(hostVersion);
  return hostVersion;
}

// flags: a host-owned word, only bit 0 is set; may be null. Always 1.
ZT_EXPORT int32_t ZT_CALL FinaleExtensionInit(void* /*ignored*/, uint32_t* flags) {
  if (flags != nullptr) *flags |= 1u;
  return 1;
}

// record: a host-owned 196-byte CommandRecord, filled during the call. 1 for
// index 0..3; 0, with nothing written, for any other index or a null record.
ZT_EXPORT int16_t ZT_CALL FinaleExtensionEnumerate(void* /*ignored*/, int16_t index,
                                                    void* record) {
  const CommandDescription* command = CommandTable::Find(index);
  if (command == nullptr || record == nullptr) return 0;
  CommandTable::FillRecord(*command, static_cast<uint8_t*>(record));
  return 1;
}

// record: a host-owned 772-byte CommandRecordUTF16; as above.
ZT_EXPORT int16_t ZT_CALL FinaleExtensionEnumerate_UTF16(void* /*ignored*/, int16_t index,
                                                          void* record) {
  const CommandDescription* command = CommandTable::Find(index);
  if (command == nullptr || record == nullptr) return 0;
  CommandTable::FillRecordUtf16(*command, static_cast<uint8_t*>(record));
  return 1;
}

// The pattern commands (1..3) are enabled while a source is set; every other
// index is always enabled.
ZT_EXPORT int32_t ZT_CALL FinaleExtensionGetMenuStatus(int16_t index) {
  if (index >= 1 && index <= 3) return PluginState::SourceIsSet() ? 1 : 0;
  return 1;
}

// window: the host's window handle, not owned, used as the owner of alerts.
// region: a host-owned 20-byte RegionRecord read during the call, or null.
// 0 for SET SOURCE; 1 or 0 for a pattern command's success or failure.
ZT_EXPORT int16_t ZT_CALL FinaleExtensionInvoke(void* window, int16_t command, void* region) {
  return CommandEntry::Invoke(window, command, region);
}

// Called before the host unloads the module; nothing is held to release.
ZT_EXPORT void ZT_CALL FinaleExtensionTerminate(void) {}
