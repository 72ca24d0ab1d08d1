// A stand-in plug-in module for the host session's tests. It has three
// commands, keeps the host's version word, and on Invoke uses the host's
// functions found in the global symbol scope, as a module on Linux does.
// Built a second time without FinaleExtensionTerminate.
#include <dlfcn.h>

#include <cstring>

#include "host/HostAbi.h"
#include "host/RecordBytes.h"

// The entry points it defines, each of its type in the binary interface.
ZT_ENTRY_POINTS(ZT_DECLARE_EXPORT)

namespace {

constexpr int16_t kCommandCount = 3;
const char* const kNames[kCommandCount] = {"Fake - FIRST", "Fake - SECOND", "Fake - THIRD"};
const char* const kMenuPaths[kCommandCount] = {"Fake/FIRST", "Fake/SECOND", "Fake/THIRD"};
uint32_t hostVersion = 0;

template <typename Function>
Function HostFunction(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_DEFAULT, name));
}

void PutText16(void* record, size_t offset, const char* text) {
  for (size_t i = 0; text[i] != 0; ++i) {
    rec::PutU16(record, offset + 2 * i, static_cast<uint8_t>(text[i]));
  }
}

// Loads the frame at the region's start and frees it; its entry count.
int16_t LoadStartCell(const void* region) {
  namespace r = hostabi::region_record;
  void* frame = HostFunction<FX_LoadTGF_Fn>("FX_LoadTGF")(
      rec::U16(region, r::kStartSlotContext), rec::U16(region, r::kStartSlot),
      rec::U16(region, r::kStartMeasure), 0, 1, hostabi::kFrameworkVersion);
  if (frame == nullptr) return -1;
  const int16_t count = rec::I16(frame, hostabi::entry_frame::kEntryCount);
  HostFunction<FX_FreeTGF_Fn>("FX_FreeTGF")(frame, hostabi::kFrameworkVersion);
  return count;
}

}  // namespace

ZT_EXPORT uint32_t ZT_CALL FinaleExtensionVersion(uint32_t version) {
  hostVersion = version;
  return version;
}

ZT_EXPORT int32_t ZT_CALL FinaleExtensionInit(void*, uint32_t* flags) {
  *flags |= 1;
  return 1;
}

ZT_EXPORT int16_t ZT_CALL FinaleExtensionEnumerate(void*, int16_t index, void* record) {
  namespace cr = hostabi::command_record;
  if (index < 0 || index >= kCommandCount || record == nullptr) return 0;
  std::strncpy(static_cast<char*>(record) + cr::kName, kNames[index], cr::kFieldBytes);
  std::strncpy(static_cast<char*>(record) + cr::kMenuPath, kMenuPaths[index], cr::kFieldBytes);
  rec::PutU32(record, cr::kFlags, 0x100u + static_cast<uint32_t>(index));
  return 1;
}

ZT_EXPORT int16_t ZT_CALL FinaleExtensionEnumerate_UTF16(void*, int16_t index, void* record) {
  namespace cr = hostabi::command_record_utf16;
  if (index < 0 || index >= kCommandCount || record == nullptr) return 0;
  PutText16(record, cr::kName, kNames[index]);
  PutText16(record, cr::kMenuPath, kMenuPaths[index]);
  rec::PutU32(record, cr::kFlags, 0x100u + static_cast<uint32_t>(index));
  return 1;
}

ZT_EXPORT int32_t ZT_CALL FinaleExtensionGetMenuStatus(int16_t index) { return index == 1 ? 0 : 1; }

// Command 0 loads the region's first cell, command 1 shows an alert, command
// 2 answers the top byte of the host's version word.
ZT_EXPORT int16_t ZT_CALL FinaleExtensionInvoke(void* window, int16_t command, void* region) {
  if (command == 0) return LoadStartCell(region);
  if (command == 1) {
    HostFunction<MessageBoxW_Fn>("MessageBoxW")(window, u"Fake text", u"Fake title",
                                                hostabi::kAlertType);
    return 1;
  }
  return static_cast<int16_t>(hostVersion >> 24);
}

#if !defined(FAKE_WITHOUT_TERMINATE)
// Leaves a trace in the host's call log.
ZT_EXPORT void ZT_CALL FinaleExtensionTerminate() {
  HostFunction<FX_GetMaxLayers_Fn>("FX_GetMaxLayers")(hostabi::kFrameworkVersion);
}
#endif
