// Guards the module in a host program that exports none of the host's
// functions: every entry point still answers, SET SOURCE is accepted, and a
// pattern command finds every staff number 0, loads nothing and succeeds
// without touching anything.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "host/HostAbi.h"
#include "host/RecordBytes.h"
#include "hostprogram/session/ModuleLoader.h"
#include "tests/e2e/ModulePath.h"

namespace {

// The module loaded by a program that offers it nothing: no host functions,
// no message box.
class BareHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(module_.Load(ModulePath::Get())) << module_.Error();
    ASSERT_EQ(entry().version(hostabi::kHostVersion12), hostabi::kHostVersion12);
    uint32_t flags = 0;
    ASSERT_EQ(entry().init(nullptr, &flags), 1);
  }
  void TearDown() override {
    if (module_.IsLoaded()) entry().terminate();
  }

  const hostprogram::ModuleEntryPoints& entry() const { return module_.EntryPoints(); }

  // A region record of one slot and whole measures.
  static std::vector<uint8_t> Region(int16_t firstSlot, int16_t lastSlot) {
    namespace r = hostabi::region_record;
    std::vector<uint8_t> record(r::kSize, 0);
    rec::PutI16(record.data(), r::kStartSlot, firstSlot);
    rec::PutI16(record.data(), r::kStartMeasure, 1);
    rec::PutI16(record.data(), r::kEndSlot, lastSlot);
    rec::PutI16(record.data(), r::kEndMeasure, 4);
    rec::PutI32(record.data(), r::kEndPosition, 0x7FFFFFFF);
    return record;
  }

  char window_ = 0;
  hostprogram::ModuleLoader module_;
};

TEST_F(BareHostTest, CommandsAreStillDescribed) {
  std::vector<uint8_t> record(hostabi::command_record::kSize, 0);
  std::vector<uint8_t> wide(hostabi::command_record_utf16::kSize, 0);
  for (int16_t index = 0; index < 4; ++index) {
    EXPECT_EQ(entry().enumerate(nullptr, index, record.data()), 1);
    EXPECT_EQ(entry().enumerateUtf16(nullptr, index, wide.data()), 1);
  }
  EXPECT_EQ(entry().enumerate(nullptr, 4, record.data()), 0);
  EXPECT_EQ(entry().getMenuStatus(1), 0);
}

TEST_F(BareHostTest, PatternCommandsSucceedWithoutTouchingAnything) {
  std::vector<uint8_t> source = Region(1, 1);
  const std::vector<uint8_t> sourceBefore = source;
  EXPECT_EQ(entry().invoke(&window_, 0, source.data()), 0);
  EXPECT_EQ(source, sourceBefore);
  for (int16_t command = 1; command <= 3; ++command) {
    EXPECT_EQ(entry().getMenuStatus(command), 1);
  }
  for (const int16_t command : {int16_t{1}, int16_t{2}, int16_t{3}, int16_t{9}}) {
    std::vector<uint8_t> destination = Region(1, 3);
    const std::vector<uint8_t> destinationBefore = destination;
    EXPECT_EQ(entry().invoke(&window_, command, destination.data()), 1) << command;
    EXPECT_EQ(destination, destinationBefore);
  }
  EXPECT_EQ(entry().invoke(&window_, 1, nullptr), 1);
}

}  // namespace
