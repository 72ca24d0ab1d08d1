/*
 * Rules out regions apart in time, then compares the staves behind each pair of slots, because
 * equal slot numbers can mean different staves under the two slot contexts.
 */
#include "engine/RegionOverlap.h"

#include <cstdint>

#include "host/HostCalls.h"
#include "score/FCMusicRegion.h"

namespace {

// Positions count only where one region ends in the measure the other starts in: 2/512 against
// 2/512 is not apart, 2/512 against 2/513 is.
bool ApartInTime(const FCMusicRegion& a, const FCMusicRegion& b) {
  if (a.EndMeasure() < b.StartMeasure()) return true;
  if (a.StartMeasure() > b.EndMeasure()) return true;
  if (a.EndMeasure() == b.StartMeasure() && a.endPosition < b.startPosition) return true;
  return a.StartMeasure() == b.EndMeasure() && a.startPosition > b.endPosition;
}

int16_t StaffAt(int32_t slot, uint16_t slotContext) {
  return host::SlotToStaff(static_cast<uint16_t>(slot), slotContext);
}

}  // namespace

bool RegionsOverlap(const FCMusicRegion& source, const FCMusicRegion& destination) {
  if (ApartInTime(source, destination)) return false;
  for (int32_t a = source.startSlot; a <= source.endSlot; ++a) {
    for (int32_t b = destination.startSlot; b <= destination.endSlot; ++b) {
      if (StaffAt(a, source.startSlotContext) == StaffAt(b, destination.startSlotContext)) {
        return true;
      }
    }
  }
  return false;
}
