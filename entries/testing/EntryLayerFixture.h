// Test fixture for the entry layer over the strict host: regions, the frame
// calls as the host logged them, and whether a frame is still lent out.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "score/FCMusicRegion.h"
#include "score/testing/TestRegion.h"
#include "simhost/Call.h"
#include "tests/unit/StrictHostFixture.h"

class EntryLayerFixture : public StrictHostFixture<> {
 protected:
  static FCMusicRegion Region(int16_t firstSlot, int16_t lastSlot, int16_t startMeasure,
                              int32_t startPosition, int16_t endMeasure, int32_t endPosition) {
    return TestRegion(firstSlot, lastSlot, startMeasure, startPosition, endMeasure, endPosition);
  }

  std::vector<sim::Call> Loads() { return host().Log().Of("FX_LoadTGF"); }
  size_t Frees() { return host().Log().Count("FX_FreeTGF"); }
  size_t StaffToSlotCalls() { return host().Log().Count("FX_InstToSlot"); }

  // Whether the host handed out frame and has not had it back. With its
  // accounts on, as tests run it, the host never hands out an address twice,
  // so its log tells.
  bool Lent(const void* frame) {
    const auto address = static_cast<int64_t>(reinterpret_cast<uintptr_t>(frame));
    int64_t held = 0;
    for (const sim::Call& call : host().Log().Calls()) {
      if (call.function == "FX_LoadTGF" && call.result == address) ++held;
      if (call.function == "FX_FreeTGF" && call.Arg("frame") == address) --held;
    }
    return frame != nullptr && held == 1;
  }
};
