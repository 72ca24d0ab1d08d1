// Guards the shared record machinery as the score classes use it: no host
// call without a record, what a failed read leaves, the keys handed to the
// host by item reads, stepping and creation, and the class test.
#include <gtest/gtest.h>

#include "host/HostAbi.h"
#include "score/FCCurrentStaffSpec.h"
#include "score/FCMeasure.h"
#include "score/FCStaff.h"
#include "score/testing/ScoreHostFixture.h"

namespace {

using sim::RecordKind;

using DataRecordBase = ScoreHostFixture<>;

// Both objects are driven through the shared base class, whose write, reread and create all depend
// on a record size above zero.
TEST_F(DataRecordBase, NewObjectRefusesWithoutCallingTheHost) {
  FCMeasure measure;
  FCStaff staff;
  for (__FCNoInciOther* object :
       {static_cast<__FCNoInciOther*>(&measure), static_cast<__FCNoInciOther*>(&staff)}) {
    SCOPED_TRACE(object->NameOfClass());
    EXPECT_EQ(object->RecordSize(), 0u);
    EXPECT_EQ(object->Record(), nullptr);
    EXPECT_FALSE(object->WriteRecord());
    EXPECT_FALSE(object->RereadRecord());
    EXPECT_FALSE(object->AddAsNew());
  }
  EXPECT_TRUE(Calls().empty());
}

TEST_F(DataRecordBase, FailedReadAfterSuccessKeepsRecordAndClearsSize) {
  host::SetHostVersion(hostabi::kHostVersion12);
  doc().SetMeasureCount(4);
  doc().SetKey(4, 0x0103);
  FCMeasure measure;
  ASSERT_TRUE(measure.ReadItem(4));
  const uint8_t* record = measure.Record();
  ASSERT_EQ(measure.RecordSize(), 30u);

  // The document ends at measure 4, so the load of item 5 finds nothing.
  EXPECT_FALSE(measure.ReadItem(5));
  EXPECT_EQ(measure.RecordSize(), 0u);
  // The record pointer and the bytes of measure 4 outlive the failed read. Only the size tells
  // that no record is held, so callers must test RecordSize and not the pointer.
  EXPECT_EQ(measure.Record(), record);
  EXPECT_EQ(rec::U16(measure.Record(), hostabi::kMeasureKeyValue), 0x0103);

  // The two reads above are already in the log, so the refusals are checked against the count so
  // far and not against an empty log.
  const size_t callsBefore = Calls().size();
  EXPECT_FALSE(measure.WriteRecord());
  EXPECT_FALSE(measure.RereadRecord());
  EXPECT_FALSE(measure.AddAsNew());
  EXPECT_EQ(Calls().size(), callsBefore);
}

TEST_F(DataRecordBase, HostWithoutLoadFunctionLeavesNoRecord) {
  host().Faults().Lack("FX_LoadEData");
  // Measure 4 exists, which leaves the absent load function as the only reason for the read to
  // fail.
  doc().SetMeasureCount(4);
  FCMeasure measure;
  EXPECT_FALSE(measure.ReadItem(4));
  EXPECT_EQ(measure.RecordSize(), 0u);
  EXPECT_EQ(measure.MeasureKey(), nullptr);
}

TEST_F(DataRecordBase, ReadItemClearsTheIncident) {
  FCStaff staff;
  // The 7 is a leftover second key part that ReadItem has to replace with 0. Staff 3 is not in the
  // document, but the failed load is logged all the same.
  staff.SetKey(9, 7, 0);
  staff.ReadItem(3);
  ASSERT_EQ(Calls().size(), 1u);
  EXPECT_EQ(Calls()[0].Arg("first"), 3);
  EXPECT_EQ(Calls()[0].Arg("second"), 0);
}

TEST_F(DataRecordBase, RereadReadsTheSameItemAgain) {
  doc().AddStaff(3);
  FCStaff staff;
  ASSERT_TRUE(staff.ReadItem(3));
  ASSERT_TRUE(staff.RereadRecord());
  const auto loads = CallsTo("FX_LoadEData");
  ASSERT_EQ(loads.size(), 2u);
  EXPECT_EQ(loads[1].Arg("first"), 3);
}

TEST_F(DataRecordBase, ReadFirstStaffStepsFromKeyZero) {
  // Added in falling order, so getting 3 before 7 shows that stepping follows the key and not the
  // order of adding.
  doc().AddStaff(7);
  doc().AddStaff(3);
  PutWord(RecordKind::Staff, {3, 0, 0}, hostabi::kStaffFlagsWord, 0x8000);
  FCStaff staff;
  // A step from this leftover key would pass staff 3 and find 7; ReadFirst has to start over from
  // {0, 0}.
  staff.SetKey(5, 2, 0);
  ASSERT_TRUE(staff.ReadFirst());

  ASSERT_EQ(Calls().size(), 2u);
  const sim::Call& next = Calls()[0];
  EXPECT_EQ(next.function, "FX_NextEData");
  EXPECT_EQ(next.Arg("tag"), hostabi::kTagStaff);
  EXPECT_EQ(next.Arg("first"), 0);
  EXPECT_EQ(next.Arg("second"), 0);
  EXPECT_EQ(Calls()[1].function, "FX_LoadEData");
  EXPECT_EQ(Calls()[1].Arg("first"), 3);
  EXPECT_EQ(staff.ItemNumber(), 3);
  EXPECT_EQ(staff.FlagsWordValue(), 0x8000);

  ASSERT_TRUE(staff.ReadNext());
  EXPECT_EQ(staff.ItemNumber(), 7);
  EXPECT_FALSE(staff.ReadNext());
}

TEST_F(DataRecordBase, AddAsNewHandsTheHostTheNewItemKey) {
  doc().SetMeasureCount(4);
  FCMeasure measure;
  ASSERT_TRUE(measure.ReadItem(4));
  ASSERT_TRUE(measure.AddAsNew());
  const auto creates = CallsTo("FX_CreateEData");
  ASSERT_EQ(creates.size(), 1u);
  EXPECT_EQ(creates[0].Arg("tag"), hostabi::kTagMeasure);
  // A new item has no number yet: the host is handed 0xFFFF in both key parts, not the 4 the
  // measure was read under.
  EXPECT_EQ(creates[0].Arg("first"), 0xFFFF);
  EXPECT_EQ(creates[0].Arg("second"), 0xFFFF);
  EXPECT_EQ(creates[0].Arg("size"), 30);
}

TEST_F(DataRecordBase, WriteItemAsSavesUnderTheNewNumber) {
  // The host saves over an existing record only.
  doc().SetMeasureCount(6);
  const auto fourth = Stored(RecordKind::Measure, {4, 0, 0});
  // If the two records were equal from the start, the last comparison would pass without any save.
  ASSERT_NE(Stored(RecordKind::Measure, {6, 0, 0}), fourth);
  FCMeasure measure;
  ASSERT_TRUE(measure.ReadItem(4));
  ASSERT_TRUE(measure.StoreAsItem(6));
  EXPECT_EQ(Stored(RecordKind::Measure, {6, 0, 0}), fourth);
}

TEST(DataRecordClass, SameClassByName) {
  FCStaff staff;
  FCStaff otherStaff;
  FCCurrentStaffSpec spec;
  FCMeasure measure;
  EXPECT_FALSE(staff.IsSameClassAs(nullptr));
  EXPECT_TRUE(staff.IsSameClassAs(&otherStaff));
  // FCCurrentStaffSpec derives from FCStaff, so a test by cast would accept a spec as a staff. The
  // comparison goes by class name and fails in both directions.
  EXPECT_FALSE(staff.IsSameClassAs(&spec));
  EXPECT_FALSE(spec.IsSameClassAs(&staff));
  EXPECT_FALSE(measure.IsSameClassAs(&staff));
}

}  // namespace
