// Guards the call log: calls kept in order with their arguments, and a
// bounded size, so that a module looping on host calls cannot exhaust the
// test machine's memory.
#include <gtest/gtest.h>

#include <stdexcept>

#include "simhost/CallLog.h"
#include "simhost/Host.h"
#include "simhost/HostExports.h"

namespace sim {
namespace {

// The log is searched by name, and the matches keep the order of the calls: layer 2 comes first,
// layer 3 second.
TEST(CallLogTest, CallsAreFoundByFunctionWithTheirArguments) {
  CallLog log;
  log.Add({"FX_GetShowLayer", {{"layer", 2}, {"version", 0x19000000}}, 1});
  log.Add({"FX_GetMaxLayers", {{"version", 0x19000000}}, 4});
  log.Add({"FX_GetShowLayer", {{"layer", 3}, {"version", 0x19000000}}, 0});
  const auto shown = log.Of("FX_GetShowLayer");
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1].Arg("layer"), 3);
  EXPECT_EQ(shown[1].result, 0);
  EXPECT_EQ(log.Count("FX_GetMaxLayers"), 1u);
  EXPECT_THROW(shown[0].Arg("slot"), std::out_of_range);
  // Arguments are printed in hexadecimal, the result in decimal.
  EXPECT_EQ(shown[0].ToString(), "FX_GetShowLayer(layer=0x2, version=0x19000000) = 1");
}

TEST(CallLogTest, KeepsAtMostTheLimitAndCountsTheRest) {
  CallLog log;
  // Five calls more than fit, so exactly five must be counted as dropped.
  for (size_t i = 0; i < CallLog::kMaxCalls + 5; ++i) log.Add({"FX_GetMaxLayers", {}, 4});
  EXPECT_EQ(log.Calls().size(), CallLog::kMaxCalls);
  EXPECT_EQ(log.Dropped(), 5u);
  log.Clear();
  EXPECT_TRUE(log.Calls().empty());
  EXPECT_EQ(log.Dropped(), 0u);
}

TEST(CallLogTest, WithRecordingOffNothingIsKeptOrCountedOrEvenMade) {
  CallLog log;
  log.SetRecording(false);
  bool made = false;
  // AddMade takes a function that builds the call, so the flag shows whether that work is skipped
  // while recording is off.
  log.AddMade([&] {
    made = true;
    return Call{"FX_GetMaxLayers", {}, 4};
  });
  log.Add({"FX_GetMaxLayers", {}, 4});
  EXPECT_FALSE(made);
  EXPECT_TRUE(log.Calls().empty());
  EXPECT_EQ(log.Dropped(), 0u);
  log.SetRecording(true);
  log.AddMade([] { return Call{"FX_GetShowLayer", {{"layer", 1}}, 1}; });
  ASSERT_EQ(log.Calls().size(), 1u);
  EXPECT_EQ(log.Calls()[0].Arg("layer"), 1);
}

TEST(CallLogTest, TheHostsFunctionsAnswerAlikeWithRecordingOff) {
  Host& host = TheHost();
  // The exported functions act on this one shared host, so the test resets it before and after.
  host.Reset();
  host.Doc().AddStaff(4);
  host.Log().SetRecording(false);
  EXPECT_EQ(FX_SlotToInst(1, 0, 0x19000000), 4);
  EXPECT_EQ(FX_GetMaxLayers(0x19000000), 4);
  EXPECT_TRUE(host.Log().Calls().empty());
  host.Log().SetRecording(true);
  EXPECT_EQ(FX_SlotToInst(1, 0, 0x19000000), 4);
  // Exactly one call is expected, which shows that the two made with recording off were not kept
  // back and added later.
  ASSERT_EQ(host.Log().Calls().size(), 1u);
  EXPECT_EQ(host.Log().Calls()[0].ToString(),
            "FX_SlotToInst(slot=0x1, slotContext=0x0, version=0x19000000) = 4");
  host.Reset();
}

}  // namespace
}  // namespace sim
