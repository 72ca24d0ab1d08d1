// Guards the host program's session with a module: loading by path with all
// seven entry points, the start-up calls, enumeration until the module says
// no more, menu states, invoking with the selection, alerts and shutdown.
#include <gtest/gtest.h>

#include "hostprogram/session/HostSession.h"

namespace hostprogram {
namespace {

// The tests share the host that TheHost returns, so SetUp resets it before building the document.
// The session is a member, so its destructor closes the module after each test, even when an
// assertion ends the test early.
class HostSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sim::TheHost().Reset();
    sim::TheHost().Doc().AddStaff(5);
    sim::TheHost().Doc().AddStaff(2);
    sim::TheHost().Doc().SetMeasureCount(2);
    // Two entries in one cell, the second without notes; together they make the count of 2 that
    // SetSource answers below.
    sim::TheHost().Doc().AppendChord({2, 2, 0}, 512, {"A4"});
    sim::TheHost().Doc().AppendChord({2, 2, 0}, 512, {});
  }

  HostSession session_{sim::TheHost()};
};

TEST_F(HostSessionTest, OpenReportsTheHostVersionAndInitialises) {
  sim::TheHost().SetVersion(0x12000000);
  ASSERT_TRUE(session_.Open(FAKE_MODULE_PATH)) << session_.Error();
  EXPECT_EQ(session_.VersionAnswer(), 0x12000000u);
  EXPECT_EQ(session_.InitResult(), 1);
  EXPECT_EQ(session_.InitFlags() & 1u, 1u);
  // Command 2 answers the version word shifted right by 24 bits, so 0x12000000 gives 0x12. This
  // shows that the module received the word during Open.
  EXPECT_EQ(session_.RunCommand(2, sim::Region{}), 0x12);
}

TEST_F(HostSessionTest, ListsEveryCommandWithBothRecordsAndMenuStates) {
  ASSERT_TRUE(session_.Open(FAKE_MODULE_PATH)) << session_.Error();
  const auto commands = session_.ListCommands();
  ASSERT_EQ(commands.size(), 3u);
  EXPECT_EQ(session_.Utf16CommandCount(), 3);
  const char* names[] = {"Fake - FIRST", "Fake - SECOND", "Fake - THIRD"};
  const char* paths[] = {"Fake/FIRST", "Fake/SECOND", "Fake/THIRD"};
  for (int i = 0; i < 3; ++i) {
    const auto& command = commands[static_cast<size_t>(i)];
    EXPECT_EQ(command.index, i);
    EXPECT_EQ(command.name, names[i]);
    EXPECT_EQ(command.menuPath, paths[i]);
    // The fake module never writes a description, so the empty text comes from the zeroed record.
    EXPECT_EQ(command.description, "");
    EXPECT_EQ(command.flags, 0x100u + static_cast<uint32_t>(i));
    EXPECT_TRUE(command.hasUtf16);
    EXPECT_EQ(command.nameUtf16, names[i]);
    EXPECT_EQ(command.menuPathUtf16, paths[i]);
    EXPECT_EQ(command.flagsUtf16, command.flags);
    // The fake module answers 0 for index 1 alone, which shows that each state is asked for by the
    // command's own index.
    EXPECT_EQ(command.menuStatus, i == 1 ? 0 : 1);
  }
}

TEST_F(HostSessionTest, RunCommandMakesTheRegionTheSelection) {
  ASSERT_TRUE(session_.Open(FAKE_MODULE_PATH)) << session_.Error();
  const sim::Region region = sim::Region::Slots(2, 2, 2, 2);
  // SetSource runs command 0, which loads the frame at the region's start and returns its entry
  // count.
  EXPECT_EQ(session_.SetSource(region), 2) << "the module loaded slot 2's cell of measure 2";
  EXPECT_EQ(sim::TheHost().Doc().Selection(), region);
  // The module frees the frame before it returns, so none may be left outstanding.
  EXPECT_EQ(sim::TheHost().Frames().Outstanding(), 0u);
  const auto loads = sim::TheHost().Log().Of("FX_LoadTGF");
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(loads[0].Arg("slot"), 2);
  EXPECT_EQ(loads[0].Arg("measure"), 2);
}

TEST_F(HostSessionTest, AlertsAreOwnedByTheSessionsWindow) {
  ASSERT_TRUE(session_.Open(FAKE_MODULE_PATH)) << session_.Error();
  // The module passes on the window it was invoked with, so the owner recorded with the alert
  // shows which handle RunCommand gave it.
  session_.RunCommand(1, sim::Region{});
  const auto& alerts = sim::TheHost().Alerts().Alerts();
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0].owner, session_.Window());
  EXPECT_EQ(alerts[0].title, "Fake title");
  EXPECT_EQ(alerts[0].text, "Fake text");
}

TEST_F(HostSessionTest, CloseTerminatesTheModule) {
  ASSERT_TRUE(session_.Open(FAKE_MODULE_PATH)) << session_.Error();
  // The fake module calls FX_GetMaxLayers only from its terminate function, so this count tells
  // how often that ran: 0 while open, 1 after Close.
  EXPECT_EQ(sim::TheHost().Log().Count("FX_GetMaxLayers"), 0u);
  session_.Close();
  EXPECT_FALSE(session_.IsOpen());
  EXPECT_EQ(sim::TheHost().Log().Count("FX_GetMaxLayers"), 1u);
  // With no module loaded these return early, an empty list and 0, without reaching an entry
  // point.
  EXPECT_TRUE(session_.ListCommands().empty());
  EXPECT_EQ(session_.RunCommand(0, sim::Region{}), 0);
}

TEST_F(HostSessionTest, ModulesThatCannotBeDrivenAreRefused) {
  // This build of the fake module leaves out its terminate function, so the file itself loads but
  // the lookup by name fails and it is unloaded again.
  EXPECT_FALSE(session_.Open(FAKE_INCOMPLETE_MODULE_PATH));
  EXPECT_NE(session_.Error().find("FinaleExtensionTerminate"), std::string::npos)
      << session_.Error();
  EXPECT_FALSE(session_.IsOpen());
  // Load clears the old error first, so the text checked next belongs to this attempt.
  EXPECT_FALSE(session_.Open("/nonexistent/zenktonvex64.fxt"));
  EXPECT_FALSE(session_.Error().empty());
}

}  // namespace
}  // namespace hostprogram
