// A stand-in host for the score classes' tests. It serves entity data records
// from a store keyed by tag and key, answers slot lookups from tables, fills
// the current selection, and logs every entity data call with its tag, key,
// size and version word. Installed through the host function table's test
// seam; any function can be made absent.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

class FakeHost {
 public:
  struct Call {
    std::string function;
    uint32_t tag = 0;
    uint16_t keyFirst = 0;
    uint16_t keySecond = 0;
    int32_t keyThird = 0;
    // The room offered by a load, the size handed to a save or create.
    int32_t size = 0;
    uint32_t version = 0;
  };

  using Bytes = std::vector<uint8_t>;

  // Makes this the host the module talks to, with an empty store and log.
  void Install();
  // Goes back to the real host lookup.
  void Uninstall();

  void Put(uint32_t tag, uint16_t first, uint16_t second, int32_t third, Bytes bytes);
  void Remove(uint32_t tag, uint16_t first, uint16_t second, int32_t third);
  // The bytes stored under a key; empty when none.
  Bytes Stored(uint32_t tag, uint16_t first, uint16_t second, int32_t third) const;
  // From now on a successful load reports this size instead of the record's.
  void ReportSize(int32_t size) { reportedSize = size; }
  // The host does not export the function named (e.g. "FX_LoadEData").
  void Lacks(const std::string& function) { absent.insert(function); }

  void SetStaffToSlot(uint16_t staff, uint16_t slotContext, int16_t slot);
  void SetSlotToStaff(uint16_t slot, uint16_t slotContext, int16_t staff);
  // The 24 bytes FX_GetCurERegions puts in its third area.
  void SetSelection(const Bytes& area3) { selection = area3; }

  const std::vector<Call>& Calls() const { return calls; }
  std::vector<Call> CallsTo(const std::string& function) const;

 private:
  using Key = std::tuple<uint32_t, uint16_t, uint16_t, int32_t>;

  static FakeHost* current;
  static void* Lookup(const char* name);
  static Key KeyOf(uint32_t tag, const void* key);
  void Log(const char* function, uint32_t tag, const void* key, int32_t size, uint32_t version);

  // The host's functions, called by the module. key, buffer and size belong
  // to the caller and are read or filled during the call only; the two zero
  // arguments of Next are not used.
  static int16_t Load(uint32_t tag, void* key, void* buffer, int32_t* size, uint32_t version);
  static int16_t Save(uint32_t tag, void* key, void* buffer, int32_t size, uint32_t version);
  static int16_t Create(uint32_t tag, void* key, void* buffer, int32_t size, uint32_t version);
  static int16_t Delete(uint32_t tag, void* key, uint32_t version);
  static int16_t Next(uint32_t tag, void* key, void* zero1, void* zero2, uint32_t version);
  static int16_t SlotToInst(uint16_t slot, uint16_t slotContext, uint32_t version);
  static int16_t InstToSlot(uint16_t staff, uint16_t slotContext, uint32_t version);
  // The three areas (8, 24 and 24 bytes) belong to the caller.
  static void GetCurERegions(void* area8, void* area24a, void* area24b, uint32_t version);

  std::map<Key, Bytes> records;
  std::vector<Call> calls;
  std::set<std::string> absent;
  std::optional<int32_t> reportedSize;
  std::map<std::pair<uint16_t, uint16_t>, int16_t> slotOfStaff;
  std::map<std::pair<uint16_t, uint16_t>, int16_t> staffOfSlot;
  Bytes selection;
};
