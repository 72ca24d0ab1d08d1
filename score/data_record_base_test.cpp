// Guards the shared record machinery as the score classes use it: no host
// call without a record, what a failed read leaves, the keys handed to the
// host by item reads, stepping and creation, and the class test.
#include <gtest/gtest.h>

#include "host/HostAbi.h"
#include "score/FCCurrentStaffSpec.h"
#include "score/FCMeasure.h"
#include "score/FCStaff.h"
#include "score/HostFixture.h"

namespace {

using DataRecordBase = HostFixture<>;

TEST_F(DataRecordBase, NewObjectRefusesWithoutCallingTheHost) {
  FCMeasure measure;
  FCStaff staff;
  for (__FCNoInciOther* object : {static_cast<__FCNoInciOther*>(&measure),
                                  static_cast<__FCNoInciOther*>(&staff)}) {
    SCOPED_TRACE(object->NameOfClass());
    EXPECT_EQ(object->RecordSize(), 0u);
    EXPECT_EQ(object->Record(), nullptr);
    EXPECT_FALSE(object->WriteRecord());
    EXPECT_FALSE(object->RereadRecord());
    EXPECT_FALSE(object->AddAsNew());
  }
  EXPECT_TRUE(fake.Calls().empty());
}

TEST_F(DataRecordBase, FailedReadAfterSuccessKeepsRecordAndClearsSize) {
  host::SetHostVersion(hostabi::kHostVersion12);
  fake.Put(hostabi::kTagMeasure, 4, 0, 0, Record(30, {{hostabi::kMeasureKeyValue, 0x0103}}));
  FCMeasure measure;
  ASSERT_TRUE(measure.ReadItem(4));
  const uint8_t* record = measure.Record();
  ASSERT_EQ(measure.RecordSize(), 30u);

  EXPECT_FALSE(measure.ReadItem(5));
  EXPECT_EQ(measure.RecordSize(), 0u);
  EXPECT_EQ(measure.Record(), record);
  EXPECT_EQ(rec::U16(measure.Record(), hostabi::kMeasureKeyValue), 0x0103);

  const size_t callsBefore = fake.Calls().size();
  EXPECT_FALSE(measure.WriteRecord());
  EXPECT_FALSE(measure.RereadRecord());
  EXPECT_FALSE(measure.AddAsNew());
  EXPECT_EQ(fake.Calls().size(), callsBefore);
}

TEST_F(DataRecordBase, HostWithoutLoadFunctionLeavesNoRecord) {
  fake.Lacks("FX_LoadEData");
  fake.Put(hostabi::kTagMeasure, 4, 0, 0, Record(30));
  FCMeasure measure;
  EXPECT_FALSE(measure.ReadItem(4));
  EXPECT_EQ(measure.RecordSize(), 0u);
  EXPECT_EQ(measure.MeasureKey(), nullptr);
}

TEST_F(DataRecordBase, ReadItemClearsTheIncident) {
  FCStaff staff;
  staff.SetKey(9, 7, 0);
  staff.ReadItem(3);
  ASSERT_EQ(fake.Calls().size(), 1u);
  EXPECT_EQ(fake.Calls()[0].keyFirst, 3);
  EXPECT_EQ(fake.Calls()[0].keySecond, 0);
}

TEST_F(DataRecordBase, RereadReadsTheSameItemAgain) {
  fake.Put(hostabi::kTagStaff, 3, 0, 0, Record(136));
  FCStaff staff;
  ASSERT_TRUE(staff.ReadItem(3));
  ASSERT_TRUE(staff.RereadRecord());
  const auto loads = fake.CallsTo("FX_LoadEData");
  ASSERT_EQ(loads.size(), 2u);
  EXPECT_EQ(loads[1].keyFirst, 3);
}

TEST_F(DataRecordBase, ReadFirstStaffStepsFromKeyZero) {
  fake.Put(hostabi::kTagStaff, 3, 0, 0, Record(136, {{hostabi::kStaffFlagsWord, 0x8000}}));
  fake.Put(hostabi::kTagStaff, 7, 0, 0, Record(136));
  FCStaff staff;
  staff.SetKey(5, 2, 0);
  ASSERT_TRUE(staff.ReadFirst());

  ASSERT_EQ(fake.Calls().size(), 2u);
  const FakeHost::Call& next = fake.Calls()[0];
  EXPECT_EQ(next.function, "FX_NextEData");
  EXPECT_EQ(next.tag, hostabi::kTagStaff);
  EXPECT_EQ(next.keyFirst, 0);
  EXPECT_EQ(next.keySecond, 0);
  EXPECT_EQ(fake.Calls()[1].function, "FX_LoadEData");
  EXPECT_EQ(fake.Calls()[1].keyFirst, 3);
  EXPECT_EQ(staff.ItemNumber(), 3);
  EXPECT_EQ(staff.FlagsWordValue(), 0x8000);

  ASSERT_TRUE(staff.ReadNext());
  EXPECT_EQ(staff.ItemNumber(), 7);
  EXPECT_FALSE(staff.ReadNext());
}

TEST_F(DataRecordBase, AddAsNewHandsTheHostTheNewItemKey) {
  fake.Put(hostabi::kTagMeasure, 4, 0, 0, Record(30));
  FCMeasure measure;
  ASSERT_TRUE(measure.ReadItem(4));
  ASSERT_TRUE(measure.AddAsNew());
  const auto creates = fake.CallsTo("FX_CreateEData");
  ASSERT_EQ(creates.size(), 1u);
  EXPECT_EQ(creates[0].tag, hostabi::kTagMeasure);
  EXPECT_EQ(creates[0].keyFirst, 0xFFFF);
  EXPECT_EQ(creates[0].keySecond, 0xFFFF);
  EXPECT_EQ(creates[0].size, 30);
}

TEST_F(DataRecordBase, WriteItemAsSavesUnderTheNewNumber) {
  fake.Put(hostabi::kTagMeasure, 4, 0, 0, Record(30));
  FCMeasure measure;
  ASSERT_TRUE(measure.ReadItem(4));
  ASSERT_TRUE(measure.StoreAsItem(6));
  EXPECT_EQ(fake.Stored(hostabi::kTagMeasure, 6, 0, 0), Record(30));
}

TEST(DataRecordClass, SameClassByName) {
  FCStaff staff;
  FCStaff otherStaff;
  FCCurrentStaffSpec spec;
  FCMeasure measure;
  EXPECT_FALSE(staff.IsSameClassAs(nullptr));
  EXPECT_TRUE(staff.IsSameClassAs(&otherStaff));
  EXPECT_FALSE(staff.IsSameClassAs(&spec));
  EXPECT_FALSE(spec.IsSameClassAs(&staff));
  EXPECT_FALSE(measure.IsSameClassAs(&staff));
}

}  // namespace
