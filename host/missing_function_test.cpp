// A host may lack any of its functions: each call then yields its default and
// nothing is called. Bindings are made once, on first use, also when absent.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "host/EntityData.h"
#include "host/EntryFrameOps.h"
#include "host/HostCalls.h"
#include "host/HostFunctionTable.h"

namespace {

// Counts lookups by exported name. It is shared by the tests, so each run clears it before
// counting.
std::map<std::string, int> lookups;

void* NothingExported(const char* name) {
  ++lookups[name];
  return nullptr;
}

class HostWithoutFunctions : public ::testing::Test {
 protected:
  // The function table outlives a test, so the reset also drops bindings made earlier; otherwise a
  // function bound before would still be called.
  void SetUp() override {
    lookups.clear();
    host::HostFunctionTable::ResetForTesting(&NothingExported);
  }
  // The table would keep using NothingExported after the test, so null returns it to the host
  // module.
  void TearDown() override { host::HostFunctionTable::ResetForTesting(nullptr); }
};

TEST_F(HostWithoutFunctions, EveryCallYieldsItsDefault) {
  uint8_t key[8] = {};
  uint8_t buffer[4] = {};
  int32_t size = 4;
  EXPECT_EQ(host::LoadEntityData(1, key, buffer, &size, 0), 0);
  // A host function may overwrite size, as LoadRecord below does; without one the caller's value
  // stays.
  EXPECT_EQ(size, 4);
  EXPECT_EQ(host::SaveEntityData(1, key, buffer, 4, 0), 0);
  EXPECT_EQ(host::CreateEntityData(1, key, buffer, 4, 0), 0);
  EXPECT_EQ(host::DeleteEntityData(1, key, 0), 0);
  EXPECT_EQ(host::NextEntityData(1, key, 0), 0);
  EXPECT_EQ(host::SlotToStaff(1, 0), 0);
  EXPECT_EQ(host::StaffToSlot(1, 0), 0);
  EXPECT_EQ(host::NoteToMidiKey(buffer, 0), 0);
  EXPECT_FALSE(host::IsLayerShown(0));
  EXPECT_EQ(host::MaxLayers(), 4);
  EXPECT_EQ(host::LoadEntryFrame(0, 1, 1, 0, 1), nullptr);

  // Each area starts with its own nonzero byte, so a stray clear or fill would show.
  uint8_t a[8] = {1}, b[24] = {2}, c[24] = {3};
  host::GetCurrentRegionRecord(a, b, c);
  EXPECT_EQ(a[0], 1);
  EXPECT_EQ(b[0], 2);
  EXPECT_EQ(c[0], 3);
}

// The entry starts with no notes. A count of 1 afterwards comes from normalising, although the
// save itself returns 0.
TEST_F(HostWithoutFunctions, SaveStillNormalisesAndFreeDoesNothing) {
  uint8_t header[hostabi::entry_frame::kHeaderSize] = {};
  uint8_t entry[hostabi::entry_record::kSize] = {};
  rec::PutPointer(header, hostabi::entry_frame::kEntries, entry);
  rec::PutI16(header, hostabi::entry_frame::kEntryCount, 1);
  EXPECT_EQ(host::SaveEntryFrame(header), 0);
  EXPECT_EQ(host::EntryNoteCount(entry), 1);
  // The header is a stack array, so nothing here may really release it.
  host::FreeEntryFrame(header);
}

// Bindings are kept per function, not per argument, so asking for slots 1 and 2 causes a single
// lookup.
TEST_F(HostWithoutFunctions, AnAbsentFunctionIsLookedUpOnlyOnce) {
  host::MaxLayers();
  host::MaxLayers();
  host::SlotToStaff(1, 0);
  host::SlotToStaff(2, 0);
  EXPECT_EQ(lookups["FX_GetMaxLayers"], 1);
  EXPECT_EQ(lookups["FX_SlotToInst"], 1);
  // Unlike operator[], count inserts nothing, so it shows that an uncalled function was never
  // looked up.
  EXPECT_EQ(lookups.count("FX_LoadTGF"), 0u);
}

// A host exporting only FX_GetMaxLayers and FX_LoadEData, recording the
// version word each receives.
uint32_t lastVersion = 0;
int16_t ZT_CALL SixLayers(uint32_t version) {
  lastVersion = version;
  return 6;
}
// Writes 42 to the key and 3 to the size, both different from what the test passes in, so the test
// can see that the caller's own variables reach the host function.
int16_t ZT_CALL LoadRecord(uint32_t, void* key, void*, int32_t* size, uint32_t version) {
  lastVersion = version;
  rec::PutU16(key, 0, 42);
  *size = 3;
  return 1;
}
void* SomeExported(const char* name) {
  ++lookups[name];
  if (std::string(name) == "FX_GetMaxLayers") return reinterpret_cast<void*>(&SixLayers);
  if (std::string(name) == "FX_LoadEData") return reinterpret_cast<void*>(&LoadRecord);
  return nullptr;
}

TEST(HostFunctionBinding, PassesTheFrameworkVersionOrTheRecordVersion) {
  lookups.clear();
  host::HostFunctionTable::ResetForTesting(&SomeExported);
  EXPECT_EQ(host::MaxLayers(), 6);
  EXPECT_EQ(lastVersion, 0x19000000u);
  uint8_t key[8] = {};
  uint8_t buffer[8] = {};
  int32_t size = 8;
  // The last argument takes the place of the framework version, so lastVersion changes from
  // 0x19000000 to 0x0A000000.
  EXPECT_EQ(host::LoadEntityData(0x534F4D53, key, buffer, &size, 0x0A000000), 1);
  EXPECT_EQ(lastVersion, 0x0A000000u);
  EXPECT_EQ(size, 3);
  EXPECT_EQ(rec::U16(key, 0), 42);
  // A function that was found is not looked up again either.
  host::MaxLayers();
  EXPECT_EQ(lookups["FX_GetMaxLayers"], 1);
  // This test has no fixture to restore the host-module lookup.
  host::HostFunctionTable::ResetForTesting(nullptr);
}

}  // namespace
