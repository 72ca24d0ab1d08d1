// Guards the record layouts chosen by the host version word: the tag, version
// word and room each record class asks the host for, the fields each layout
// reaches, where the key values lie, and the copies between objects.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <vector>

#include "host/HostAbi.h"
#include "score/FCCell.h"
#include "score/FCCurrentStaffSpec.h"
#include "score/FCIndependentCellDetail.h"
#include "score/FCMeasure.h"
#include "score/FCStaff.h"
#include "score/testing/ScoreHostFixture.h"

namespace {

using sim::RecordKind;

// What the record classes must ask for under one host version word. Sizes are the room offered to
// the load, and detailKeyOffset is where the key value lies in the cell detail as that host serves
// it.
struct LayoutCase {
  uint32_t host;
  uint32_t staffVersion;
  int32_t staffSize;
  uint32_t measureVersion;
  int32_t measureSize;
  uint32_t detailTag;
  uint32_t detailVersion;
  size_t detailKeyOffset;
};

// The rows stand on both sides of each boundary. From 0x10FFFFFF to 0x11000000 only the staff
// layout changes, 114 to 132 bytes; from 0x11FFFFFF to 0x12000000 all three records change;
// 0x19000000 shows that later hosts keep the last layout. The values are literals, so a changed
// constant in hostabi fails here.
const LayoutCase kLayoutCases[] = {
    {0x10FFFFFF, 0x0F000000, 114, 0x0A000000, 26, 0x4402464C, 0x0F000000, 0},
    {0x11000000, 0x11000000, 132, 0x0A000000, 26, 0x4402464C, 0x0F000000, 0},
    {0x11FFFFFF, 0x11000000, 132, 0x0A000000, 26, 0x4402464C, 0x0F000000, 0},
    {0x12000000, 0x12000000, 136, 0x12000000, 30, 0x5344464C, 0x12000000, 14},
    {0x19000000, 0x12000000, 136, 0x12000000, 30, 0x5344464C, 0x12000000, 14},
};

// GoogleTest finds this function by argument type and prints the host version for a failing case
// instead of the raw bytes of the struct.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << "host 0x" << std::hex << c.host; }

// Staff 3 and measures 1 to 9 are in the document.
class RecordLayout : public ScoreHostFixture<testing::TestWithParam<LayoutCase>> {
 protected:
  // This override replaces the base fixture's SetUp, which therefore has to be called by hand,
  // before the document is filled.
  void SetUp() override {
    ScoreHostFixture::SetUp();
    host::SetHostVersion(GetParam().host);
    doc().AddStaff(3);
    doc().SetMeasureCount(9);
  }

  // Counts every load since the test began, so it belongs right after the first read. The ASSERT
  // leaves only this helper when the count is wrong; the calling test carries on.
  void ExpectOneLoad(uint32_t tag, uint16_t first, uint16_t second, int32_t third, int32_t room,
                     uint32_t version) {
    const auto loads = CallsTo("FX_LoadEData");
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].Arg("tag"), tag);
    EXPECT_EQ(loads[0].Arg("first"), first);
    EXPECT_EQ(loads[0].Arg("second"), second);
    EXPECT_EQ(loads[0].Arg("third"), third);
    EXPECT_EQ(loads[0].Arg("size"), room);
    EXPECT_EQ(loads[0].Arg("version"), version);
  }
};

TEST_P(RecordLayout, StaffSpecAsksForTheHostsLayout) {
  const LayoutCase& c = GetParam();
  // The negative third key part shows that it reaches the host as a signed 32-bit value and is not
  // cut to 16 bits like the other two.
  doc().ChangeStaffSettings(3, 5, -256, {});
  // 0x8001 sets the highest and the lowest bit, so a lost or swapped byte of the flag word would
  // show.
  PutWord(RecordKind::StaffSpec, {3, 5, -256}, hostabi::kStaffFlagsWord, 0x8001);
  FCCurrentStaffSpec spec;
  ASSERT_TRUE(spec.ReadForStaffAt(3, 5, -256));
  ExpectOneLoad(hostabi::kTagCurrentStaffSpec, 3, 5, -256, c.staffSize, c.staffVersion);
  EXPECT_EQ(spec.RecordSize(), static_cast<uint64_t>(c.staffSize));
  EXPECT_EQ(spec.FlagsWordValue(), 0x8001);
  EXPECT_EQ(rec::U16(spec.FlagsWord(), 0), 0x8001);
}

TEST_P(RecordLayout, StaffReadsUnderItsOwnTag) {
  const LayoutCase& c = GetParam();
  FCStaff staff;
  ASSERT_TRUE(staff.ReadItem(3));
  ExpectOneLoad(hostabi::kTagStaff, 3, 0, 0, c.staffSize, c.staffVersion);
}

TEST_P(RecordLayout, MeasureAsksForTheHostsLayout) {
  const LayoutCase& c = GetParam();
  doc().SetKey(4, 0x01FD);
  FCMeasure measure;
  ASSERT_TRUE(measure.ReadItem(4));
  ExpectOneLoad(hostabi::kTagMeasure, 4, 0, 0, c.measureSize, c.measureVersion);
  ASSERT_NE(measure.MeasureKey(), nullptr);
  EXPECT_EQ(measure.MeasureKey()->KeyCode(), 0x01FD);
}

TEST_P(RecordLayout, CellDetailAsksForTheHostsLayout) {
  const LayoutCase& c = GetParam();
  doc().SetCellKey(3, 5, 0x0103);
  // The cell takes the measure first and the staff second, while the record key has the staff
  // first: cell (5, 3) is read under {3, 5, 0}.
  const FCCell cell(5, 3);
  FCIndependentCellDetail detail;
  detail.SetCell(&cell);
  ASSERT_TRUE(detail.ReadFirst());
  // The room is 20 bytes in both layouts; tag, version word and the place of the key are what
  // differ.
  ExpectOneLoad(c.detailTag, 3, 5, 0, 20, c.detailVersion);
  // The raw bytes are read at the expected offset, 0 or 14, so that IndependentKeyValue is not
  // merely compared with itself.
  EXPECT_EQ(rec::U16(detail.Record(), c.detailKeyOffset), 0x0103);
  EXPECT_TRUE(detail.HasIndependentKey());
  EXPECT_EQ(detail.IndependentKeyValue(), 0x0103);
}

TEST_P(RecordLayout, AccessorsEndWithTheLayout) {
  using Accessor = uint8_t* (FCStaff::*)();
  // Each accessor is paired with the offset its address must have. The pointers name FCStaff
  // members but are called on a spec, which checks the fields the derived class inherits.
  const struct {
    Accessor accessor;
    size_t offset;
  } accessors[] = {
      {&FCStaff::FieldAt114, 114}, {&FCStaff::FlagsWord, 22},   {&FCStaff::FieldAt10, 10},
      {&FCStaff::FieldAt4, 4},     {&FCStaff::FieldAt72, 72},   {&FCStaff::FieldAt20, 20},
      {&FCStaff::FieldAt44, 44},   {&FCStaff::FieldAt132, 132}, {&FCStaff::FieldAt134, 134},
      {&FCStaff::FieldAt32, 32},   {&FCStaff::FieldAt30, 30},   {&FCStaff::FieldAt12, 12},
      {&FCStaff::FieldAt40, 40},   {&FCStaff::FieldAt46, 46},   {&FCStaff::FieldAt0, 0},
      {&FCStaff::FieldAt18, 18},   {&FCStaff::FieldAt2, 2},     {&FCStaff::FieldAt16, 16},
      {&FCStaff::FieldAt14, 14},   {&FCStaff::FieldAt36, 36},   {&FCStaff::FieldAt24, 24},
      {&FCStaff::FieldAt28, 28},   {&FCStaff::FieldAt34, 34},   {&FCStaff::FieldAt26, 26},
  };
  FCCurrentStaffSpec spec;
  for (const auto& [accessor, offset] : accessors) {
    SCOPED_TRACE(offset);
    uint8_t* field = (spec.*accessor)();
    // A field exists only when it starts before the end of the layout. Offset 132 gives null in
    // the 132-byte layout and an address in the 136-byte one; offset 114 is already null at 114
    // bytes.
    if (offset < static_cast<size_t>(GetParam().staffSize)) {
      EXPECT_EQ(field, spec.RecordStorage() + offset);
    } else {
      EXPECT_EQ(field, nullptr);
    }
  }
}

TEST_P(RecordLayout, StaffCopyTakesTheLayoutSize) {
  const LayoutCase& c = GetParam();
  // The bytes as the host serves them for this version, since the stored form may be longer than
  // the layout that is read.
  const auto bytes = Served(hostabi::kTagStaff, c.staffVersion, {3, 0, 0});
  FCStaff source;
  ASSERT_TRUE(source.ReadItem(3));
  FCStaff copy;
  copy.TakeRecordFrom(source);
  EXPECT_EQ(copy.RecordSize(), static_cast<uint64_t>(c.staffSize));
  // The copy must point into its own storage; a pointer into the source would dangle once the
  // source is gone.
  ASSERT_EQ(copy.Record(), copy.RecordStorage());
  EXPECT_EQ(std::vector<uint8_t>(copy.Record(), copy.Record() + c.staffSize), bytes);
}

TEST_P(RecordLayout, MeasureWriteCarriesTheKeySignatureBack) {
  const LayoutCase& c = GetParam();
  doc().SetKey(4, 0x01FD);
  const auto bytes = Stored(RecordKind::Measure, {4, 0, 0});
  FCMeasure measure;
  ASSERT_TRUE(measure.ReadItem(4));
  // Only the key signature object changes here. The record bytes still hold 0x01FD until
  // WriteRecord puts the new value into them.
  measure.MeasureKey()->SetKeyCode(0x0007);
  ASSERT_TRUE(measure.WriteRecord());

  const auto saves = CallsTo("FX_SaveEData");
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_EQ(saves[0].Arg("tag"), hostabi::kTagMeasure);
  EXPECT_EQ(saves[0].Arg("size"), c.measureSize);
  EXPECT_EQ(saves[0].Arg("version"), c.measureVersion);
  // Starting from the bytes stored before the write, only the two key bytes may differ, so a write
  // that disturbs any other field fails.
  auto expected = bytes;
  rec::PutU16(expected.data(), hostabi::kMeasureKeyValue, 0x0007);
  EXPECT_EQ(Stored(RecordKind::Measure, {4, 0, 0}), expected);
}

TEST_P(RecordLayout, MeasureCopyCarriesTheWholeRecord) {
  const LayoutCase& c = GetParam();
  doc().SetKey(4, 0x01FD);
  // The host saves over an existing record only; a layout shorter than the
  // stored form leaves the rest of measure 9's record as it was.
  auto expected = Stored(RecordKind::Measure, {9, 0, 0});
  const auto fourth = Stored(RecordKind::Measure, {4, 0, 0});
  std::copy_n(fourth.begin(), c.measureSize, expected.begin());
  FCMeasure source;
  ASSERT_TRUE(source.ReadItem(4));
  FCMeasure copy;
  copy.TakeRecordFrom(source);
  EXPECT_EQ(copy.RecordSize(), static_cast<uint64_t>(c.measureSize));
  ASSERT_NE(copy.MeasureKey(), nullptr);
  EXPECT_EQ(copy.MeasureKey()->KeyCode(), 0x01FD);
  ASSERT_TRUE(copy.WriteItemAs(9));
  EXPECT_EQ(Stored(RecordKind::Measure, {9, 0, 0}), expected);
}

TEST_P(RecordLayout, CellDetailCopyCarriesTwentyBytes) {
  const LayoutCase& c = GetParam();
  doc().SetCellKey(3, 5, 0x00FE);
  const auto bytes = Served(c.detailTag, c.detailVersion, {3, 5, 0});
  const FCCell cell(5, 3);
  FCIndependentCellDetail source;
  source.SetCell(&cell);
  ASSERT_TRUE(source.ReadFirst());
  FCIndependentCellDetail copy;
  copy.TakeRecordFrom(source);
  ASSERT_EQ(copy.Record(), copy.RecordStorage());
  EXPECT_EQ(std::vector<uint8_t>(copy.Record(), copy.Record() + 20), bytes);
  EXPECT_EQ(copy.IndependentKeyValue(), 0x00FE);
}

INSTANTIATE_TEST_SUITE_P(HostVersions, RecordLayout, testing::ValuesIn(kLayoutCases),
                         [](const testing::TestParamInfo<LayoutCase>& info) {
                           // The suite needs names of letters and digits, so a case is named by
                           // its row: Host3 is the 0x12000000 row.
                           return "Host" + testing::PrintToString(info.index);
                         });

using StaffSpec = ScoreHostFixture<>;

TEST_F(StaffSpec, RefusesItemOperationsWithoutCallingTheHost) {
  doc().AddStaff(3);
  doc().SetMeasureCount(5);
  FCCurrentStaffSpec spec;
  ASSERT_TRUE(spec.ReadForStaffAt(3, 5, 0));
  // The spec does hold a record, so the refusals below come from the class itself and not from an
  // empty object.
  ASSERT_GT(spec.RecordSize(), 0u);
  const size_t callsBefore = Calls().size();
  EXPECT_FALSE(spec.ReadItem(3));
  EXPECT_FALSE(spec.WriteItemAs(3));
  EXPECT_FALSE(spec.StoreAsItem(3));
  EXPECT_FALSE(spec.AddAsNew());
  EXPECT_FALSE(spec.RereadRecord());
  EXPECT_EQ(Calls().size(), callsBefore);
  // A refused call must leave the key alone too, or the spec would no longer name the staff and
  // measure it was read for.
  EXPECT_EQ(spec.KeyFirst(), 3);
  EXPECT_EQ(spec.KeySecond(), 5);
}

TEST_F(StaffSpec, UnfilledFlagWordReadsZero) {
  FCCurrentStaffSpec spec;
  // The address is given before any read, because the storage is part of the object and starts
  // zeroed. The read below fails as staff 3 is not in the document.
  ASSERT_NE(spec.FlagsWord(), nullptr);
  EXPECT_EQ(rec::U16(spec.FlagsWord(), 0), 0);
  EXPECT_FALSE(spec.ReadForStaffAt(3, 5, 0));
  EXPECT_EQ(spec.RecordSize(), 0u);
  EXPECT_EQ(spec.FlagsWordValue(), 0);
}

// Measures 1 to 5 are in the document.
class Measure : public ScoreHostFixture<> {
 protected:
  void SetUp() override {
    ScoreHostFixture::SetUp();
    doc().SetMeasureCount(5);
  }
};

TEST_F(Measure, HoldsNoKeyBeforeARead) {
  FCMeasure measure;
  EXPECT_EQ(measure.MeasureKey(), nullptr);
}

TEST_F(Measure, ReadItemZeroKeepsTheKeySignature) {
  doc().SetKey(4, 0x01FD);
  FCMeasure measure;
  ASSERT_TRUE(measure.ReadItem(4));
  // Comparing this pointer later is valid only because item 0 is refused before the key signature
  // is deleted.
  const FCKeySignature* key = measure.MeasureKey();
  const size_t callsBefore = Calls().size();
  EXPECT_FALSE(measure.ReadItem(0));
  EXPECT_EQ(Calls().size(), callsBefore);
  EXPECT_EQ(measure.MeasureKey(), key);
  EXPECT_EQ(measure.MeasureKey()->KeyCode(), 0x01FD);
}

TEST_F(Measure, ReadingAnotherItemRemakesTheKey) {
  doc().SetKey(4, 0x01FD);
  doc().SetKey(5, 0x0002);
  FCMeasure measure;
  ASSERT_TRUE(measure.ReadItem(4));
  // An edit that was never written. It must vanish with measure 4's key and not turn up as the key
  // of measure 5.
  measure.MeasureKey()->SetKeyCode(0x0100);
  ASSERT_TRUE(measure.ReadItem(5));
  EXPECT_EQ(measure.MeasureKey()->KeyCode(), 0x0002);
}

TEST_F(Measure, CopyIntoAMeasureWithAKeyUpdatesThatKey) {
  doc().SetKey(4, 0x01FD);
  doc().SetKey(5, 0x0002);
  FCMeasure target;
  ASSERT_TRUE(target.ReadItem(4));
  FCKeySignature* key = target.MeasureKey();
  FCMeasure source;
  ASSERT_TRUE(source.ReadItem(5));
  target.TakeRecordFrom(source);
  // A copy changes the existing key signature in place, so pointers handed out earlier stay good,
  // unlike after ReadItem.
  EXPECT_EQ(target.MeasureKey(), key);
  EXPECT_EQ(key->KeyCode(), 0x0002);
  ASSERT_TRUE(target.WriteRecord());
  // The copy brings measure 5's bytes but not its item number, so the write still goes to measure
  // 4. Had the key signature kept 0x01FD, WriteRecord would have put that back over the copied
  // 0x0002.
  EXPECT_EQ(doc().KeyOf(4), 2);
}

using CellDetail = ScoreHostFixture<>;

// Unlike a measure or a staff, a detail counts as holding its 20 bytes from the start, so its size
// does not tell whether a read took place.
TEST_F(CellDetail, NewDetailHoldsTwentyZeroBytes) {
  FCIndependentCellDetail detail;
  EXPECT_EQ(detail.RecordSize(), 20u);
  ASSERT_EQ(detail.Record(), detail.RecordStorage());
  EXPECT_EQ(std::vector<uint8_t>(detail.Record(), detail.Record() + 20), std::vector<uint8_t>(20));
}

TEST_F(CellDetail, RecordSizeStaysTwentyWhateverTheHostDelivers) {
  doc().AddStaff(3);
  doc().SetMeasureCount(5);
  doc().SetCellKey(3, 5, 0x0103);
  // The load succeeds but reports 12 bytes; the detail must go on giving its fixed size.
  host().Faults().ReportLoadSize(12);
  const FCCell cell(5, 3);
  FCIndependentCellDetail detail;
  detail.SetCell(&cell);
  ASSERT_TRUE(detail.ReadFirst());
  EXPECT_EQ(detail.RecordSize(), 20u);
}

TEST_F(CellDetail, NoCellAndNoNextRecord) {
  FCIndependentCellDetail detail;
  // Without a cell there is no staff and measure to form a key from, so the read is refused before
  // the host is asked.
  EXPECT_FALSE(detail.ReadFirst());
  EXPECT_FALSE(detail.ReadNext());
  EXPECT_TRUE(Calls().empty());
}

}  // namespace
