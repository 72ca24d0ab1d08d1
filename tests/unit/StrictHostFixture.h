// Test fixture for the module's unit tests: the module's host calls go to the
// process's strict simulated host, found through the host's own export list
// (so that a test can have the host lack a function), on a fresh document
// for every case. Afterwards every frame handed out must have been freed,
// nothing may have broken the host's rules (a bad save, a foreign or second
// free, a write to a freed frame), and the real host lookup and the module's
// host version word are restored.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "host/HostFunctionTable.h"
#include "host/HostVersion.h"
#include "simhost/Host.h"
#include "simhost/HostExports.h"

template <typename Base = testing::Test>
class StrictHostFixture : public Base {
 protected:
  void SetUp() override {
    savedVersion_ = host::HostVersion();
    sim::TheHost().Reset();
    host::HostFunctionTable::ResetForTesting(&sim::ExportedFunction);
  }

  void TearDown() override {
    sim::FrameStore& frames = sim::TheHost().Frames();
    EXPECT_EQ(frames.Outstanding(), 0u) << "frames never freed";
    const auto& violations = frames.Audit();
    EXPECT_TRUE(violations.empty()) << violations.front();
    host::HostFunctionTable::ResetForTesting(nullptr);
    host::SetHostVersion(savedVersion_);
  }

  sim::Host& host() { return sim::TheHost(); }
  sim::Document& doc() { return sim::TheHost().Doc(); }

 private:
  uint32_t savedVersion_ = 0;
};
