// A rectangle of the score: a range of staff slots over a range of measures,
// bounded by positions inside the first and the last measure. Copied by value;
// it owns nothing.
#pragma once

#include <cstdint>

#include "framework/FCBase.h"
#include "score/EntryPlace.h"

class FCMusicRegion : public __FCBase {
 public:
  FCMusicRegion() = default;
  FCMusicRegion(const FCMusicRegion&) = default;
  FCMusicRegion& operator=(const FCMusicRegion&) = default;

  const char* NameOfClass() const override;
  // Whether both regions cover the same staves, measures and positions.
  virtual bool IsSameRegion(const FCMusicRegion& other) const;

  int16_t StartMeasure() const { return startMeasure; }
  int16_t EndMeasure() const { return endMeasure; }

  // Fills the region from the host's current selection; always true.
  bool SetFromCurrentSelection();
  // Copies a 20-byte RegionRecord (read only, owned by the caller).
  void SetFromRecord(const void* regionRecord);
  bool ContainsEntry(const EntryPlace& entry) const;
  // ContainsEntry for an entry whose staff the caller already knows to
  // stand in slot (of the region's start slot context).
  bool ContainsEntryInSlot(const EntryPlace& entry, int16_t slot) const;

  uint16_t startSlotContext = 0;
  int16_t startSlot = 0;
  int16_t startMeasure = 0;
  int32_t startPosition = 0;
  uint16_t endSlotContext = 0;
  int16_t endSlot = 0;
  int16_t endMeasure = 0;
  int32_t endPosition = 0;
};
