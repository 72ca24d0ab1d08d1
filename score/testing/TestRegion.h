// For tests: a region built field by field.
#pragma once

#include <cstdint>

#include "score/FCMusicRegion.h"

// A region over slots firstSlot to lastSlot (context 0), from position
// startPosition of startMeasure to endPosition of endMeasure.
inline FCMusicRegion TestRegion(int16_t firstSlot, int16_t lastSlot, int16_t startMeasure,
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
