/*
 * Answers the module's host calls from memory while a test runs. Install makes one object current
 * and points the host function table at Lookup, which hands out the static functions; these have
 * no object of their own, so they reach the store, tables and log through that shared pointer. The
 * entity data functions log the call first and then work on a map ordered by tag and key. A test
 * fills that map before the module runs and looks at it, or at the log, afterwards.
 */
#include "score/FakeHost.h"

#include <algorithm>
#include <cstring>

#include "host/HostAbi.h"
#include "host/HostFunctionTable.h"
#include "host/RecordBytes.h"

FakeHost* FakeHost::current = nullptr;

// Assigning a fresh object drops records, log, absent functions and reported size left from an
// earlier use.
void FakeHost::Install() {
  *this = FakeHost{};
  current = this;
  host::HostFunctionTable::ResetForTesting(&FakeHost::Lookup);
}

void FakeHost::Uninstall() {
  host::HostFunctionTable::ResetForTesting(nullptr);
  current = nullptr;
}

void* FakeHost::Lookup(const char* name) {
  if (current == nullptr || current->absent.count(name) != 0) return nullptr;
  // Each function first goes into a pointer of its host type, so a signature that differs from the
  // ABI fails to compile; the casts below would accept it.
  const FX_LoadEData_Fn load = &Load;
  const FX_SaveEData_Fn save = &Save;
  const FX_CreateEData_Fn create = &Create;
  const FX_DeleteEData_Fn remove = &Delete;
  const FX_NextEData_Fn next = &Next;
  const FX_SlotToInst_Fn slotToInst = &SlotToInst;
  const FX_InstToSlot_Fn instToSlot = &InstToSlot;
  const FX_GetCurERegions_Fn regions = &GetCurERegions;
  const std::map<std::string, void*> functions = {
      {"FX_LoadEData", reinterpret_cast<void*>(load)},
      {"FX_SaveEData", reinterpret_cast<void*>(save)},
      {"FX_CreateEData", reinterpret_cast<void*>(create)},
      {"FX_DeleteEData", reinterpret_cast<void*>(remove)},
      {"FX_NextEData", reinterpret_cast<void*>(next)},
      {"FX_SlotToInst", reinterpret_cast<void*>(slotToInst)},
      {"FX_InstToSlot", reinterpret_cast<void*>(instToSlot)},
      {"FX_GetCurERegions", reinterpret_cast<void*>(regions)}};
  // An unknown name gives null, just as a function made absent does.
  const auto found = functions.find(name);
  return found != functions.end() ? found->second : nullptr;
}

FakeHost::Key FakeHost::KeyOf(uint32_t tag, const void* key) {
  namespace k = hostabi::data_key;
  return {tag, rec::U16(key, k::kFirst), rec::U16(key, k::kSecond), rec::I32(key, k::kThird)};
}

void FakeHost::Log(const char* function, uint32_t tag, const void* key, int32_t size,
                   uint32_t version) {
  const auto [t, first, second, third] = KeyOf(tag, key);
  calls.push_back({function, t, first, second, third, size, version});
}

void FakeHost::Put(uint32_t tag, uint16_t first, uint16_t second, int32_t third, Bytes bytes) {
  records[{tag, first, second, third}] = std::move(bytes);
}

void FakeHost::Remove(uint32_t tag, uint16_t first, uint16_t second, int32_t third) {
  records.erase({tag, first, second, third});
}

// A missing record and a stored record of no bytes look the same here.
FakeHost::Bytes FakeHost::Stored(uint32_t tag, uint16_t first, uint16_t second,
                                 int32_t third) const {
  const auto found = records.find({tag, first, second, third});
  return found != records.end() ? found->second : Bytes{};
}

void FakeHost::SetStaffToSlot(uint16_t staff, uint16_t slotContext, int16_t slot) {
  slotOfStaff[{staff, slotContext}] = slot;
}

void FakeHost::SetSlotToStaff(uint16_t slot, uint16_t slotContext, int16_t staff) {
  staffOfSlot[{slot, slotContext}] = staff;
}

// Returns copies in call order, which stay valid when later calls make the log grow.
std::vector<FakeHost::Call> FakeHost::CallsTo(const std::string& function) const {
  std::vector<Call> result;
  std::copy_if(calls.begin(), calls.end(), std::back_inserter(result),
               [&](const Call& call) { return call.function == function; });
  return result;
}

int16_t FakeHost::Load(uint32_t tag, void* key, void* buffer, int32_t* size, uint32_t version) {
  // Logged before the lookup, so failed loads count too, and before size is overwritten, so the
  // log shows the room offered.
  current->Log("FX_LoadEData", tag, key, *size, version);
  const auto found = current->records.find(KeyOf(tag, key));
  if (found == current->records.end()) return 0;
  const Bytes& bytes = found->second;
  // Copies no more than the caller has room for: a 30-byte record with room for 26 gives 26 bytes,
  // and a negative room gives none. A reported size set by the test changes only the number
  // returned, not the bytes copied.
  const auto count = std::min<size_t>(bytes.size(), static_cast<size_t>(std::max(*size, 0)));
  std::memcpy(buffer, bytes.data(), count);
  *size = current->reportedSize.value_or(static_cast<int32_t>(count));
  return 1;
}

int16_t FakeHost::Save(uint32_t tag, void* key, void* buffer, int32_t size, uint32_t version) {
  current->Log("FX_SaveEData", tag, key, size, version);
  const auto* bytes = static_cast<const uint8_t*>(buffer);
  // Stores under a key that had no record as well, so a save here does not prove that the item
  // existed.
  current->records[KeyOf(tag, key)] = Bytes(bytes, bytes + size);
  return 1;
}

int16_t FakeHost::Create(uint32_t tag, void* key, void* buffer, int32_t size, uint32_t version) {
  current->Log("FX_CreateEData", tag, key, size, version);
  const auto* bytes = static_cast<const uint8_t*>(buffer);
  current->records[KeyOf(tag, key)] = Bytes(bytes, bytes + size);
  return 1;
}

int16_t FakeHost::Delete(uint32_t tag, void* key, uint32_t version) {
  current->Log("FX_DeleteEData", tag, key, 0, version);
  // Succeeds only if a record was there to erase.
  return current->records.erase(KeyOf(tag, key)) != 0 ? 1 : 0;
}

int16_t FakeHost::Next(uint32_t tag, void* key, void*, void*, uint32_t version) {
  current->Log("FX_NextEData", tag, key, 0, version);
  const auto [t, first, second, third] = KeyOf(tag, key);
  for (const auto& [stored, bytes] : current->records) {
    const auto [storedTag, storedFirst, storedSecond, storedThird] = stored;
    // The map is sorted, so the first pair above the given one is the next record. With 3 and 7
    // stored, key 0 steps to 3, then 7, then fails. The third key part is neither compared nor
    // written back.
    if (storedTag != tag || std::tie(storedFirst, storedSecond) <= std::tie(first, second)) {
      continue;
    }
    rec::PutU16(key, hostabi::data_key::kFirst, storedFirst);
    rec::PutU16(key, hostabi::data_key::kSecond, storedSecond);
    return 1;
  }
  return 0;
}

int16_t FakeHost::SlotToInst(uint16_t slot, uint16_t slotContext, uint32_t) {
  const auto found = current->staffOfSlot.find({slot, slotContext});
  // A pair the test did not set gives 0.
  return found != current->staffOfSlot.end() ? found->second : 0;
}

int16_t FakeHost::InstToSlot(uint16_t staff, uint16_t slotContext, uint32_t) {
  const auto found = current->slotOfStaff.find({staff, slotContext});
  return found != current->slotOfStaff.end() ? found->second : 0;
}

void FakeHost::GetCurERegions(void* area8, void* area24a, void* area24b, uint32_t) {
  // The first two areas get a filler byte, so a caller that takes the selection from the wrong
  // area gets 0xEE bytes.
  std::memset(area8, 0xEE, hostabi::kCurrentRegionArea1);
  std::memset(area24a, 0xEE, hostabi::kCurrentRegionArea2);
  rec::Zero(area24b, 0, hostabi::kCurrentRegionArea3);
  // A selection longer than the area is cut, and a shorter one leaves zeros behind it.
  const size_t count = std::min(current->selection.size(), hostabi::kCurrentRegionArea3);
  std::memcpy(area24b, current->selection.data(), count);
}
