/*
 * Runs each case between a reset host with a freshly written score and a final check of the host's
 * frame accounts. The module is held twice, by the session and by the raw loader, and both have to
 * let go before it really unloads.
 */
#include "tests/e2e/PluginFixture.h"

#include "host/HostAbi.h"
#include "tests/e2e/ModulePath.h"

void PluginFixture::SetUp() {
  host().Reset();
  score_.Lay();
  OpenModule();
}

void PluginFixture::TearDown() {
  session_.Close();
  raw_.Unload();
  // Counted after both holders have closed, so frames freed during shutdown are included.
  EXPECT_EQ(host().Frames().Outstanding(), 0u) << "frames the module never freed";
  EXPECT_TRUE(host().Frames().Audit().empty())
      << "host accounts: " << ::testing::PrintToString(host().Frames().Violations());
}

void PluginFixture::OpenModule() {
  const std::string& path = ModulePath::Get();
  ASSERT_TRUE(session_.Open(path)) << session_.Error();
  // The same module again: the system hands back the loaded one.
  ASSERT_TRUE(raw_.Load(path)) << raw_.Error();
}

void PluginFixture::ReopenWithHostVersion(uint32_t version) {
  session_.Close();
  raw_.Unload();
  // Set before reopening, because the session makes its start-up calls while it opens.
  host().SetVersion(version);
  OpenModule();
}

int16_t PluginFixture::RunFrom(const sim::Region& source, int16_t command,
                               const sim::Region& destination) {
  EXPECT_EQ(SetSource(source), 0);
  EXPECT_EQ(session_.MenuStatus(kDifferences), 1) << "the source was refused";
  return Run(command, destination);
}

int16_t PluginFixture::InvokeWithoutRecord(int16_t command) {
  return entry().invoke(session_.Window(), command, nullptr);
}

void PluginFixture::ExpectOnlyAlert(const std::string& text, const std::string& title) {
  // Stops here on a wrong count, so an empty list is never indexed.
  ASSERT_EQ(Alerts().size(), 1u);
  EXPECT_EQ(Alerts()[0].text, text);
  EXPECT_EQ(Alerts()[0].title, title);
  EXPECT_EQ(Alerts()[0].type, hostabi::kAlertType);
  EXPECT_EQ(Alerts()[0].owner, session_.Window());
}
