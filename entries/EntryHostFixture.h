// Test fixture over the fake entry host: installs a fresh one before each
// test; afterwards checks that every frame handed out was freed exactly once
// and nothing was saved or freed that the host did not hand out, then
// restores the real host lookup and the host version word.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "entries/FakeEntryHost.h"
#include "host/HostVersion.h"
#include "score/FCMusicRegion.h"

class EntryHostFixture : public testing::Test {
 protected:
  void SetUp() override {
    savedVersion = host::HostVersion();
    fake.Install();
  }

  void TearDown() override {
    EXPECT_TRUE(fake.Faults().empty()) << fake.Faults().front();
    EXPECT_EQ(fake.LiveFrames(), 0) << "frames never freed";
    fake.Uninstall();
    host::SetHostVersion(savedVersion);
  }

  // A region over slots firstSlot to lastSlot (context 0), from position
  // startPosition of startMeasure to endPosition of endMeasure.
  static FCMusicRegion Region(int16_t firstSlot, int16_t lastSlot, int16_t startMeasure,
                              int32_t startPosition, int16_t endMeasure, int32_t endPosition) {
    FCMusicRegion region;
    region.startSlot = firstSlot;
    region.endSlot = lastSlot;
    region.startMeasure = startMeasure;
    region.startPosition = startPosition;
    region.endMeasure = endMeasure;
    region.endPosition = endPosition;
    return region;
  }

  FakeEntryHost fake;

 private:
  uint32_t savedVersion = 0;
};
