// The fixture of every end-to-end case in the simulated host: a reset host
// with the four-staff score laid, and the module loaded afresh (so its host
// version word, source flag and source region start clean). The host
// program's session makes the start-up calls and runs commands; the raw
// entry points serve the calls a host makes with records of its own. After
// each case every frame the module took must have been freed exactly once,
// never written after that, and every save must have passed the host's
// checks.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "hostprogram/session/HostSession.h"
#include "hostprogram/session/ModuleLoader.h"
#include "simhost/Host.h"
#include "simhost/Region.h"
#include "tests/e2e/Score.h"

// A fresh host and module per case, with helpers to drive and inspect them.
class PluginFixture : public ::testing::Test {
 public:
  static constexpr int16_t kSetSource = 0;
  static constexpr int16_t kDifferences = 1;
  static constexpr int16_t kMerge = 2;
  static constexpr int16_t kUnisons = 3;

 protected:
  void SetUp() override;
  void TearDown() override;

  sim::Host& host() { return sim::TheHost(); }
  sim::Document& doc() { return sim::TheHost().Doc(); }
  Score& score() { return score_; }
  hostprogram::HostSession& session() { return session_; }
  const hostprogram::ModuleEntryPoints& entry() const { return raw_.EntryPoints(); }

  // Unloads the module and loads it again, the host now reporting version.
  void ReopenWithHostVersion(uint32_t version);

  int16_t SetSource(const sim::Region& region) { return session_.SetSource(region); }
  int16_t Run(int16_t command, const sim::Region& region) {
    return session_.RunCommand(command, region);
  }
  // Sets the source, then runs the command over the destination.
  int16_t RunFrom(const sim::Region& source, int16_t command, const sim::Region& destination);
  // Invokes the command as a host that passes no region record.
  int16_t InvokeWithoutRecord(int16_t command);

  const std::vector<sim::Alert>& Alerts() { return host().Alerts().Alerts(); }
  size_t Calls(std::string_view function) { return host().Log().Count(function); }
  // Exactly one alert so far, with this text and title, an error box owned
  // by the session's window.
  void ExpectOnlyAlert(const std::string& text, const std::string& title);

  static constexpr const char* kSourceSetText =
      "Only one individual staff is allowed as the selected source region.";
  static constexpr const char* kSourceSetTitle = "Source Set Error";
  static constexpr const char* kNoMatchText =
      "No destination layers were found that matched the source layer(s) rhytmically.";
  static constexpr const char* kNoMatchTitle = "Zenk Tonvex Error";

 private:
  void OpenModule();

  hostprogram::HostSession session_{sim::TheHost()};
  hostprogram::ModuleLoader raw_;
  Score score_{sim::TheHost().Doc()};
};
