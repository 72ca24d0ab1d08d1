// Guards the module's alerts as a Windows host receives them. The module
// calls user32's MessageBoxW through its import table; the host session
// rewrites that import after loading the module, so every alert reaches the
// simulated host with the owner, texts and box type that the module really
// passed, and nothing is shown. This program is named FINALE.EXE, the host
// the module looks for: a pattern command's alert comes only after the
// module found the host's functions in it.
#include <gtest/gtest.h>

#include "hostprogram/session/HostSession.h"

namespace sim {
namespace {

constexpr uint32_t kErrorBox = 0x10;  // MB_ICONERROR | MB_OK

// Three staves in one measure: two quarters on slots 1 and 3, a half on
// slot 2, so slot 3 matches slot 1 rhythmically and slot 2 does not.
class AlertCaptureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Host& host = TheHost();
    host.Reset();
    host.Doc().AddStaff(1);
    host.Doc().AddStaff(2);
    host.Doc().AddStaff(3);
    host.Doc().SetMeasureCount(1);
    host.Doc().AppendChord({1, 1, 0}, 256, {"C4"});
    host.Doc().AppendChord({1, 1, 0}, 256, {"D4"});
    host.Doc().AppendChord({2, 1, 0}, 512, {"E4"});
    host.Doc().AppendChord({3, 1, 0}, 256, {"F4"});
    host.Doc().AppendChord({3, 1, 0}, 256, {"G4"});
    ASSERT_TRUE(session_.Open(ZT_MODULE_PATH)) << session_.Error();
  }

  hostprogram::HostSession session_{TheHost()};
};

// A SET SOURCE, perhaps followed by a command, and the one alert it shows.
struct AlertCase {
  const char* what;
  Region source;
  int16_t command;  // run after SET SOURCE; -1 for none
  Region destination;
  const char* text;
  const char* title;
};

TEST_F(AlertCaptureTest, EachAlertArrivesAsTheModuleShowedIt) {
  const AlertCase cases[] = {
      {"a source over two staves",
       Region::Slots(1, 2, 1, 1),
       -1,
       {},
       "Only one individual staff is allowed as the selected source region.",
       "Source Set Error"},
      {"a destination of another rhythm", Region::Slots(1, 1, 1, 1), 1, Region::Slots(2, 2, 1, 1),
       "No destination layers were found that matched the source layer(s) rhytmically.",
       "Zenk Tonvex Error"},
  };
  ASSERT_NE(session_.Window(), nullptr) << "the host has no window to own the alerts";
  for (const auto& alertCase : cases) {
    SCOPED_TRACE(alertCase.what);
    TheHost().Alerts().Clear();
    EXPECT_EQ(session_.SetSource(alertCase.source), 0);
    if (alertCase.command >= 0) {
      EXPECT_EQ(session_.RunCommand(alertCase.command, alertCase.destination), 0);
    }
    const auto& alerts = TheHost().Alerts().Alerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].owner, session_.Window());
    EXPECT_EQ(alerts[0].text, alertCase.text);
    EXPECT_EQ(alerts[0].title, alertCase.title);
    EXPECT_EQ(alerts[0].type, kErrorBox);
  }
}

TEST_F(AlertCaptureTest, PatternCommandsReachTheHostFunctions) {
  EXPECT_EQ(session_.SetSource(Region::Slots(1, 1, 1, 1)), 0);
  EXPECT_TRUE(TheHost().Alerts().Alerts().empty());
  EXPECT_EQ(session_.RunCommand(1, Region::Slots(3, 3, 1, 1)), 1);
  EXPECT_TRUE(TheHost().Alerts().Alerts().empty());
  EXPECT_GT(TheHost().Log().Count("FX_GetMaxLayers"), 0u);
  EXPECT_GT(TheHost().Log().Count("FX_LoadTGF"), 0u);
  EXPECT_EQ(TheHost().Frames().Outstanding(), 0u);
}

}  // namespace
}  // namespace sim
