/*
 * Each wrapper asks HostFunctionTable for its function pointer on every call and keeps no copy, so
 * a reset of the table takes effect at once. A null pointer leads to the wrapper's own default,
 * which callers cannot tell from a host that answers with the same value.
 */
#include "host/HostCalls.h"

#include "host/HostAbi.h"
#include "host/HostFunctionTable.h"

namespace host {

namespace {
constexpr uint32_t kVersion = hostabi::kFrameworkVersion;
}

int16_t SlotToStaff(uint16_t slot, uint16_t slotContext) {
  auto fn = HostFunctionTable::Get<FX_SlotToInst_Fn>(HostFunction::SlotToInst);
  return fn != nullptr ? fn(slot, slotContext, kVersion) : 0;
}

int16_t StaffToSlot(uint16_t staff, uint16_t slotContext) {
  auto fn = HostFunctionTable::Get<FX_InstToSlot_Fn>(HostFunction::InstToSlot);
  return fn != nullptr ? fn(staff, slotContext, kVersion) : 0;
}

int16_t NoteToMidiKey(const void* noteRecord, uint16_t keyValue) {
  auto fn = HostFunctionTable::Get<FX_NoteToMidi_Fn>(HostFunction::NoteToMidi);
  // The host's function type takes a non-const pointer, so the cast only fits the signature; the
  // record is not copied here.
  return fn != nullptr ? fn(const_cast<void*>(noteRecord), keyValue, kVersion) : 0;
}

bool IsLayerShown(uint16_t layer) {
  auto fn = HostFunctionTable::Get<FX_GetShowLayer_Fn>(HostFunction::GetShowLayer);
  // The null test short-circuits to false, and any nonzero answer counts as shown.
  return fn != nullptr && fn(layer, kVersion) != 0;
}

void GetCurrentRegionRecord(void* area8, void* area24a, void* area24b) {
  auto fn = HostFunctionTable::Get<FX_GetCurERegions_Fn>(HostFunction::GetCurERegions);
  if (fn != nullptr) fn(area8, area24a, area24b, kVersion);
}

int16_t MaxLayers() {
  auto fn = HostFunctionTable::Get<FX_GetMaxLayers_Fn>(HostFunction::GetMaxLayers);
  return fn != nullptr ? fn(kVersion) : 4;
}

}  // namespace host
