/*
 * Forwards each entity data operation to its host function, looked up in HostFunctionTable on
 * every call. Arguments pass through unchecked and unchanged, so the caller picks the version word
 * that names the record's layout. A 0 can mean a missing function or a refusal by the host.
 */
#include "host/EntityData.h"

#include "host/HostAbi.h"
#include "host/HostFunctionTable.h"

namespace host {

int16_t LoadEntityData(uint32_t tag, void* key, void* buffer, int32_t* size, uint32_t version) {
  auto fn = HostFunctionTable::Get<FX_LoadEData_Fn>(HostFunction::LoadEData);
  return fn != nullptr ? fn(tag, key, buffer, size, version) : 0;
}

int16_t SaveEntityData(uint32_t tag, void* key, void* buffer, int32_t size, uint32_t version) {
  auto fn = HostFunctionTable::Get<FX_SaveEData_Fn>(HostFunction::SaveEData);
  return fn != nullptr ? fn(tag, key, buffer, size, version) : 0;
}

// On success the host rewrites key with the new record's key.
int16_t CreateEntityData(uint32_t tag, void* key, void* buffer, int32_t size, uint32_t version) {
  auto fn = HostFunctionTable::Get<FX_CreateEData_Fn>(HostFunction::CreateEData);
  return fn != nullptr ? fn(tag, key, buffer, size, version) : 0;
}

int16_t DeleteEntityData(uint32_t tag, void* key, uint32_t version) {
  auto fn = HostFunctionTable::Get<FX_DeleteEData_Fn>(HostFunction::DeleteEData);
  return fn != nullptr ? fn(tag, key, version) : 0;
}

int16_t NextEntityData(uint32_t tag, void* key, uint32_t version) {
  auto fn = HostFunctionTable::Get<FX_NextEData_Fn>(HostFunction::NextEData);
  // The two nulls fill parameters that the host does not read.
  return fn != nullptr ? fn(tag, key, nullptr, nullptr, version) : 0;
}

}  // namespace host
