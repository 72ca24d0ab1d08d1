/*
 * Fills a region from the host's selection record, compares regions and tests whether entries lie
 * inside. Staves are stored as slots that have meaning only within a slot context, so the host
 * translates between slot and staff. ContainsEntry does that translation and leaves the rest to
 * ContainsEntryInSlot, which callers may also use directly.
 */
#include "score/FCMusicRegion.h"

#include "host/HostAbi.h"
#include "host/HostCalls.h"
#include "host/RecordBytes.h"

const char* FCMusicRegion::NameOfClass() const { return "FCMusicRegion"; }

bool FCMusicRegion::IsSameRegion(const FCMusicRegion& other) const {
  if (startSlotContext != other.startSlotContext) return false;
  // Slots are compared by the staff they stand for, so different slot numbers still match when
  // they lead to the same staff.
  const auto staffAt = [](int16_t slot, uint16_t context) {
    return host::SlotToStaff(static_cast<uint16_t>(slot), context);
  };
  if (staffAt(startSlot, startSlotContext) != staffAt(other.startSlot, other.startSlotContext)) {
    return false;
  }
  if (staffAt(endSlot, endSlotContext) != staffAt(other.endSlot, other.endSlotContext)) {
    return false;
  }
  if (startMeasure != other.startMeasure || endMeasure != other.endMeasure) return false;
  return startPosition == other.startPosition && endPosition == other.endPosition;
}

bool FCMusicRegion::SetFromCurrentSelection() {
  uint8_t area1[hostabi::kCurrentRegionArea1] = {};
  uint8_t area2[hostabi::kCurrentRegionArea2] = {};
  uint8_t area3[hostabi::kCurrentRegionArea3] = {};
  // The call fills three areas, but only the third is read as the region record.
  host::GetCurrentRegionRecord(area1, area2, area3);
  SetFromRecord(area3);
  return true;
}

void FCMusicRegion::SetFromRecord(const void* r) {
  namespace f = hostabi::region_record;
  startSlotContext = rec::U16(r, f::kStartSlotContext);
  startSlot = rec::I16(r, f::kStartSlot);
  startMeasure = rec::I16(r, f::kStartMeasure);
  startPosition = rec::I32(r, f::kStartPosition);
  endSlotContext = rec::U16(r, f::kEndSlotContext);
  endSlot = rec::I16(r, f::kEndSlot);
  endMeasure = rec::I16(r, f::kEndMeasure);
  endPosition = rec::I32(r, f::kEndPosition);
}

bool FCMusicRegion::ContainsEntry(const EntryPlace& entry) const {
  // Repeats a test made in ContainsEntryInSlot so that an entry outside the measures costs no call
  // to the host.
  if (entry.measure > endMeasure || entry.measure < startMeasure) return false;
  return ContainsEntryInSlot(
      entry, host::StaffToSlot(static_cast<uint16_t>(entry.staff), startSlotContext));
}

bool FCMusicRegion::ContainsEntryInSlot(const EntryPlace& entry, int16_t slot) const {
  if (entry.measure > endMeasure || entry.measure < startMeasure) return false;
  // A slot below 1 is refused even in a fresh region, whose slot bounds are both 0.
  if (slot < 1 || slot < startSlot || slot > endSlot) return false;
  // Positions bound only the outer measures, and both bounds are inclusive. From measure 3
  // position 1024 to measure 5 position 512, measure 4 counts in full, measure 3 from 1024 on and
  // measure 5 up to 512.
  if (entry.measure == startMeasure && entry.measurePosition < startPosition) return false;
  if (entry.measure == endMeasure && entry.measurePosition > endPosition) return false;
  return true;
}
