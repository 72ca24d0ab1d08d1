// Guards the entity data records the host serves: the layout each tag and
// version word names, the room never exceeded, the staff settings in effect
// at a measure and position, cell details in both layouts, stepping, and
// create, save and delete on the store.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "simhost/testing/SimHostFixture.h"

namespace sim {
namespace {

constexpr uint32_t kV0A = 0x0A000000;
constexpr uint32_t kV0F = 0x0F000000;
constexpr uint32_t kV11 = 0x11000000;
constexpr uint32_t kV12 = 0x12000000;
constexpr uint8_t kUntouched = 0xEE;

// Holds the key as the raw bytes the host's functions take. Stepping and creating rewrite those
// bytes in place, and First and Second read the result back.
struct Key {
  uint8_t bytes[hostabi::data_key::kSize] = {};

  Key(uint16_t first, uint16_t second, int32_t third = 0) {
    EntityKey{first, second, third}.WriteTo(bytes);
  }
  uint16_t First() const { return rec::U16(bytes, hostabi::data_key::kFirst); }
  uint16_t Second() const { return rec::U16(bytes, hostabi::data_key::kSecond); }
};

class EntityDataTest : public SimHostFixture {
 protected:
  void SetUp() override {
    SimHostFixture::SetUp();
    BuildDocument();
    // The keys are three sharps for measure 2 and two flats for measure 3 (low byte 0xFE is -2).
    // The high byte 0x01 of the latter shows that the whole word is carried, not just the sharps
    // or flats.
    doc().SetKey(2, 0x0003);
    doc().SetKey(3, 0x01FE);
  }

  // Loads with the given room into a buffer larger than it; the bytes past
  // the room must stay untouched.
  std::vector<uint8_t> LoadRecord(uint32_t tag, Key key, uint32_t version, int32_t room,
                                  int16_t* status = nullptr) {
    // 200 bytes exceed the largest room used here, 150, so there are always marked bytes past the
    // room to examine.
    std::vector<uint8_t> buffer(200, kUntouched);
    // The size goes in as the room and comes back as the number of bytes delivered.
    int32_t size = room;
    const int16_t result = FX_LoadEData(tag, key.bytes, buffer.data(), &size, version);
    if (status != nullptr) *status = result;
    for (size_t i = static_cast<size_t>(room); i < buffer.size(); ++i) {
      EXPECT_EQ(buffer[i], kUntouched) << "byte " << i << " past the room";
    }
    // A failed load yields an empty vector, which callers can tell from a record by its size.
    if (result == 0) {
      EXPECT_EQ(size, room) << "a failed load keeps the size";
      return {};
    }
    buffer.resize(static_cast<size_t>(size));
    return buffer;
  }

  uint16_t StaffFlags(uint16_t staff, uint16_t measure, int32_t position) {
    const auto record =
        LoadRecord(hostabi::kTagCurrentStaffSpec, Key(staff, measure, position), kV12, 136);
    // An EXPECT, because googletest's ASSERT macros cannot be used in a function that returns a
    // value. The length test below then avoids reading from an empty record, and the 0 returned
    // instead fails the caller's check for the host's own bits.
    EXPECT_EQ(record.size(), 136u);
    return record.size() < 24 ? 0 : rec::U16(record.data(), hostabi::kStaffFlagsWord);
  }
};

// Takes each tag through versions it knows and some it does not. The two cell detail tags accept
// one version each, and not the other's.
TEST_F(EntityDataTest, EachTagAndVersionWordNamesOneLayout) {
  struct Case {
    uint32_t tag;
    Key key;
    uint32_t version;
    int32_t size;  // 0: no such layout
  } cases[] = {
      {hostabi::kTagMeasure, Key(1, 0), kV0A, 26},
      {hostabi::kTagMeasure, Key(1, 0), kV12, 30},
      {hostabi::kTagMeasure, Key(1, 0), kV11, 0},
      {hostabi::kTagStaff, Key(3, 0), kV0F, 114},
      {hostabi::kTagStaff, Key(3, 0), kV11, 132},
      {hostabi::kTagStaff, Key(3, 0), kV12, 136},
      {hostabi::kTagStaff, Key(3, 0), 0x19000000, 0},
      {hostabi::kTagCurrentStaffSpec, Key(3, 1, 0), kV0F, 114},
      {hostabi::kTagCurrentStaffSpec, Key(3, 1, 0), kV11, 132},
      {hostabi::kTagCurrentStaffSpec, Key(3, 1, 0), kV12, 136},
      {hostabi::kTagCellDetailNew, Key(3, 1, 0), kV12, 20},
      {hostabi::kTagCellDetailNew, Key(3, 1, 0), kV0F, 0},
      {hostabi::kTagCellDetailOld, Key(3, 1, 0), kV0F, 20},
      {hostabi::kTagCellDetailOld, Key(3, 1, 0), kV12, 0},
      {0, Key(1, 0), kV12, 0},
  };
  // Without a stored detail for this cell, the cell detail rows would fail for want of a record,
  // whatever the layout.
  doc().SetCellKey(3, 1, 0x0002);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.tag) + " version " + std::to_string(c.version));
    int16_t status = 0;
    // Where no layout is expected, a room of 150 is given, more than the largest record of 136, so
    // that the failure cannot come from a lack of room.
    const auto exact = LoadRecord(c.tag, c.key, c.version, c.size == 0 ? 150 : c.size, &status);
    EXPECT_EQ(status != 0, c.size != 0);
    EXPECT_EQ(static_cast<int32_t>(exact.size()), c.size);
    // The room checks below need a real size; with 0 the last one would ask for a room of -1.
    if (c.size == 0) continue;
    EXPECT_EQ(LoadRecord(c.tag, c.key, c.version, 150), exact) << "a larger room";
    LoadRecord(c.tag, c.key, c.version, c.size - 1, &status);
    EXPECT_EQ(status, 0) << "a room too small fails";
  }
}

// The log keeps the room passed in as "size" and the bytes written as "delivered"; they agree here
// because the room is exact.
TEST_F(EntityDataTest, EveryLoadIsLoggedWithKeyRoomAndVersion) {
  LoadRecord(hostabi::kTagCurrentStaffSpec, Key(3, 2, 512), kV11, 132);
  const auto calls = host().Log().Of("FX_LoadEData");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].Arg("tag"), hostabi::kTagCurrentStaffSpec);
  EXPECT_EQ(calls[0].Arg("first"), 3);
  EXPECT_EQ(calls[0].Arg("second"), 2);
  EXPECT_EQ(calls[0].Arg("third"), 512);
  EXPECT_EQ(calls[0].Arg("size"), 132);
  EXPECT_EQ(calls[0].Arg("delivered"), 132);
  EXPECT_EQ(calls[0].Arg("version"), kV11);
  EXPECT_EQ(calls[0].result, 1);
}

TEST_F(EntityDataTest, MeasureKeyValueInBothLayouts) {
  for (uint16_t measure = 1; measure <= 3; ++measure) {
    const auto old = LoadRecord(hostabi::kTagMeasure, Key(measure, 0), kV0A, 26);
    const auto now = LoadRecord(hostabi::kTagMeasure, Key(measure, 0), kV12, 30);
    ASSERT_EQ(old.size(), 26u);
    ASSERT_EQ(now.size(), 30u);
    EXPECT_EQ(rec::U16(old.data(), hostabi::kMeasureKeyValue), doc().KeyOf(measure));
    // Only the old record's 26 bytes are compared, so the newer layout may differ solely in the
    // four after them.
    EXPECT_TRUE(std::equal(old.begin(), old.end(), now.begin())) << "one record, two lengths";
  }
  EXPECT_EQ(doc().KeyOf(3), 0x01FE);
  // Starts nonzero, so the 0 expected below must come from the load.
  int16_t status = 1;
  LoadRecord(hostabi::kTagMeasure, Key(5, 0), kV12, 30, &status);
  EXPECT_EQ(status, 0) << "no measure 5";
}

// A change holds from its exact position onwards: position 511 of measure 3 still has the old
// settings, 512 has the new ones. The change at measure 4 replaces both settings together, so
// ignoring the key ends there. Staff 3 is given no settings and reads as false for both.
TEST_F(EntityDataTest, StaffSettingsInEffectAtMeasureAndPosition) {
  doc().SetStaffSettings(1, {false, false});
  doc().ChangeStaffSettings(1, 3, 512, {true, false});
  doc().ChangeStaffSettings(1, 4, 0, {false, true});
  doc().SetStaffSettings(7, {true, true});
  struct Case {
    uint16_t staff, measure;
    int32_t position;
    bool ignoresKey, independentKeys;
  } cases[] = {
      {1, 1, 0, false, false},  {1, 3, 0, false, false},   {1, 3, 511, false, false},
      {1, 3, 512, true, false}, {1, 3, 2000, true, false}, {1, 4, 0, false, true},
      {1, 4, 700, false, true}, {3, 4, 0, false, false},   {7, 2, 100, true, true},
  };
  for (const auto& c : cases) {
    const uint16_t flags = StaffFlags(c.staff, c.measure, c.position);
    EXPECT_EQ((flags & hostabi::kStaffIgnoresKey) != 0, c.ignoresKey)
        << "staff " << c.staff << " at " << c.measure << "/" << c.position;
    EXPECT_EQ((flags & hostabi::kStaffIndependentKeys) != 0, c.independentKeys)
        << "staff " << c.staff << " at " << c.measure << "/" << c.position;
    EXPECT_NE(flags & ~(hostabi::kStaffIgnoresKey | hostabi::kStaffIndependentKeys), 0)
        << "the host's own bits of the word are set";
  }
  int16_t status = 1;
  LoadRecord(hostabi::kTagCurrentStaffSpec, Key(2, 1, 0), kV12, 136, &status);
  EXPECT_EQ(status, 0) << "no staff 2";
  LoadRecord(hostabi::kTagCurrentStaffSpec, Key(1, 9, 0), kV12, 136, &status);
  EXPECT_EQ(status, 0) << "no measure 9";
}

// Loads one staff in all three lengths; the shorter ones must match the start of the 136-byte
// record.
TEST_F(EntityDataTest, StaffLayoutsAreOneRecordOfThreeLengths) {
  const auto l114 = LoadRecord(hostabi::kTagStaff, Key(7, 0), kV0F, 114);
  const auto l132 = LoadRecord(hostabi::kTagStaff, Key(7, 0), kV11, 132);
  const auto l136 = LoadRecord(hostabi::kTagStaff, Key(7, 0), kV12, 136);
  ASSERT_EQ(l136.size(), 136u);
  EXPECT_TRUE(std::equal(l114.begin(), l114.end(), l136.begin()));
  EXPECT_TRUE(std::equal(l132.begin(), l132.end(), l136.begin()));
}

TEST_F(EntityDataTest, CellDetailKeyAndFlagInEachLayout) {
  // The two bytes of this key differ, so a swap of bytes within the word would show.
  doc().SetCellKey(1, 2, 0x0105);
  // A detail that exists but does not carry the independent key flag. It must still load at full
  // size, unlike measure 4's cell, which has no detail at all.
  doc().SetCellKey(1, 3, 0x00FD, false);
  const auto now = LoadRecord(hostabi::kTagCellDetailNew, Key(1, 2, 0), kV12, 20);
  const auto old = LoadRecord(hostabi::kTagCellDetailOld, Key(1, 2, 0), kV0F, 20);
  ASSERT_EQ(now.size(), 20u);
  ASSERT_EQ(old.size(), 20u);
  EXPECT_EQ(rec::U16(now.data(), hostabi::kCellDetailKeyNew), 0x0105);
  EXPECT_EQ(rec::U16(old.data(), hostabi::kCellDetailKeyOld), 0x0105);
  // The flag word is read at the same offset in both layouts; only the key value moves.
  for (const auto& record : {now, old}) {
    const uint16_t flags = rec::U16(record.data(), hostabi::kCellDetailFlags);
    EXPECT_NE(flags & hostabi::kCellHasIndependentKey, 0);
    EXPECT_NE(flags & ~hostabi::kCellHasIndependentKey, 0) << "the host's own bits are set";
  }
  const auto without = LoadRecord(hostabi::kTagCellDetailNew, Key(1, 3, 0), kV12, 20);
  ASSERT_EQ(without.size(), 20u);
  EXPECT_EQ(rec::U16(without.data(), hostabi::kCellDetailFlags) & hostabi::kCellHasIndependentKey,
            0);
  int16_t status = 1;
  LoadRecord(hostabi::kTagCellDetailNew, Key(1, 4, 0), kV12, 20, &status);
  EXPECT_EQ(status, 0) << "a cell without a detail";
}

// A cell's own key counts only while the staff allows independent keys. Measure 2 first gives its
// measure key of three sharps, then the cell's 4 once the setting changes; measure 3 has the
// setting but no detail, so its measure key stands.
TEST_F(EntityDataTest, KeyInEffectFollowsStaffSettingsAndCellDetails) {
  doc().SetCellKey(1, 2, 0x0004);
  EXPECT_EQ(doc().KeyInEffect(1, 2), 0x0003) << "the staff does not allow independent keys";
  doc().ChangeStaffSettings(1, 2, 0, {false, true});
  EXPECT_EQ(doc().KeyInEffect(1, 2), 0x0004);
  EXPECT_EQ(doc().KeyInEffect(1, 3), 0x01FE) << "no detail in measure 3";
}

TEST_F(EntityDataTest, NextStepsThroughStavesAndMeasuresInOrder) {
  // Item 0 comes before the first staff, so the first step lands on staff 1. Steps follow the
  // numbers that exist, going from 1 to 3 to 7.
  Key key(0, 0);
  std::vector<uint16_t> staves;
  while (FX_NextEData(hostabi::kTagStaff, key.bytes, nullptr, nullptr, kV12) != 0) {
    staves.push_back(key.First());
    EXPECT_EQ(key.Second(), 0);
  }
  EXPECT_EQ(staves, (std::vector<uint16_t>{1, 3, 7}));
  EXPECT_EQ(key.First(), 7) << "a failed step leaves the key";

  Key measure(2, 0);
  ASSERT_EQ(FX_NextEData(hostabi::kTagMeasure, measure.bytes, nullptr, nullptr, kV0A), 1);
  EXPECT_EQ(measure.First(), 3);
  // Staff specs can be loaded but not stepped through, even from a key that names an existing
  // staff and measure.
  Key staffSpec(3, 1, 0);
  EXPECT_EQ(FX_NextEData(hostabi::kTagCurrentStaffSpec, staffSpec.bytes, nullptr, nullptr, kV12),
            0);
}

// A key of 0xFFFF twice asks for a new number, which is written back into the key. It is one past
// the highest in use: measure 5 after four measures, and staff 8 after staff 7, leaving the gap at
// 2 unfilled.
TEST_F(EntityDataTest, CreateAssignsTheNextItemNumber) {
  // Filled with one value throughout, so the new measure's key value must read 0x1111.
  std::vector<uint8_t> record(30, 0x11);
  Key key(0xFFFF, 0xFFFF);
  ASSERT_EQ(FX_CreateEData(hostabi::kTagMeasure, key.bytes, record.data(), 30, kV12), 1);
  EXPECT_EQ(key.First(), 5);
  EXPECT_EQ(key.Second(), 0);
  EXPECT_EQ(doc().MeasureCount(), 5);
  EXPECT_EQ(doc().KeyOf(5), 0x1111);

  // A layout shorter than the stored 136 bytes is enough to create a staff.
  std::vector<uint8_t> staff(132, 0);
  Key staffKey(0xFFFF, 0xFFFF);
  ASSERT_EQ(FX_CreateEData(hostabi::kTagStaff, staffKey.bytes, staff.data(), 132, kV11), 1);
  EXPECT_EQ(staffKey.First(), 8);
  EXPECT_EQ(doc().SlotOfStaff(8, 0), 4);

  Key detail(0xFFFF, 0xFFFF);
  std::vector<uint8_t> cell(20, 0);
  EXPECT_EQ(FX_CreateEData(hostabi::kTagCellDetailNew, detail.bytes, cell.data(), 20, kV12), 0);
  // A key that names an existing measure is refused.
  Key existing(3, 0);
  EXPECT_EQ(FX_CreateEData(hostabi::kTagMeasure, existing.bytes, record.data(), 30, kV12), 0);
}

// Saving through a short layout must leave the rest of the stored record alone. The 26-byte save
// changes the key value to 0x00FB, five flats, while bytes 26 to 29 stay as they were.
TEST_F(EntityDataTest, SaveWritesTheLayoutsBytesOnly) {
  auto old = LoadRecord(hostabi::kTagMeasure, Key(2, 0), kV0A, 26);
  const auto before = LoadRecord(hostabi::kTagMeasure, Key(2, 0), kV12, 30);
  rec::PutU16(old.data(), hostabi::kMeasureKeyValue, 0x00FB);
  Key key(2, 0);
  EXPECT_EQ(FX_SaveEData(hostabi::kTagMeasure, key.bytes, old.data(), 25, kV0A), 0)
      << "a size other than the layout's";
  ASSERT_EQ(FX_SaveEData(hostabi::kTagMeasure, key.bytes, old.data(), 26, kV0A), 1);
  EXPECT_EQ(doc().KeyOf(2), 0x00FB);
  const auto after = LoadRecord(hostabi::kTagMeasure, Key(2, 0), kV12, 30);
  EXPECT_TRUE(std::equal(after.begin() + 26, after.end(), before.begin() + 26));

  // The key is saved through the older layout and read back through the newer one, so the exchange
  // of bytes is tested across both directions.
  doc().SetCellKey(3, 2, 0x0001);
  auto detail = LoadRecord(hostabi::kTagCellDetailOld, Key(3, 2, 0), kV0F, 20);
  rec::PutU16(detail.data(), hostabi::kCellDetailKeyOld, 0x00FA);
  Key cell(3, 2, 0);
  ASSERT_EQ(FX_SaveEData(hostabi::kTagCellDetailOld, cell.bytes, detail.data(), 20, kV0F), 1);
  const auto now = LoadRecord(hostabi::kTagCellDetailNew, Key(3, 2, 0), kV12, 20);
  EXPECT_EQ(rec::U16(now.data(), hostabi::kCellDetailKeyNew), 0x00FA);

  // Saving does not create: measure 9 does not exist, so the call fails.
  Key missing(9, 0);
  EXPECT_EQ(FX_SaveEData(hostabi::kTagMeasure, missing.bytes, old.data(), 26, kV0A), 0);
}

TEST_F(EntityDataTest, DeleteRemovesTheRecord) {
  doc().SetCellKey(3, 2, 0x0001);
  Key cell(3, 2, 0);
  ASSERT_EQ(FX_DeleteEData(hostabi::kTagCellDetailNew, cell.bytes, kV12), 1);
  // The second delete finds nothing left and returns 0.
  EXPECT_EQ(FX_DeleteEData(hostabi::kTagCellDetailNew, cell.bytes, kV12), 0);
  int16_t status = 1;
  LoadRecord(hostabi::kTagCellDetailNew, Key(3, 2, 0), kV12, 20, &status);
  EXPECT_EQ(status, 0);
  Key staff(1, 0);
  ASSERT_EQ(FX_DeleteEData(hostabi::kTagStaff, staff.bytes, kV12), 1);
  // Deleting a staff also takes it out of the score order, and the remaining staves keep their
  // sequence.
  EXPECT_EQ(doc().ScoreOrder(), (std::vector<uint16_t>{3, 7}));
}

}  // namespace
}  // namespace sim
