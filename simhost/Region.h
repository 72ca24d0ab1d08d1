// A selection of the document: slots, measures and positions, as the host's
// 20-byte region record holds them.
#pragma once

#include <cstdint>

#include "host/HostAbi.h"
#include "host/RecordBytes.h"

namespace sim {

// The eight fields of a region record, in record order.
struct Region {
  uint16_t startSlotContext = 0;
  int16_t startSlot = 0;
  int16_t startMeasure = 0;
  int32_t startPosition = 0;
  uint16_t endSlotContext = 0;
  int16_t endSlot = 0;
  int16_t endMeasure = 0;
  int32_t endPosition = 0;

  bool operator==(const Region&) const = default;

  // A region over slots first..last of context 0 and measures from..to, whole
  // measures (positions 0 to the largest position).
  static Region Slots(int16_t first, int16_t last, int16_t from, int16_t to) {
    return {0, first, from, 0, 0, last, to, 0x7FFFFFFF};
  }

  // Writes the 20-byte record; bytes is owned by the caller.
  void WriteTo(void* bytes) const {
    namespace r = hostabi::region_record;
    rec::PutU16(bytes, r::kStartSlotContext, startSlotContext);
    rec::PutI16(bytes, r::kStartSlot, startSlot);
    rec::PutI16(bytes, r::kStartMeasure, startMeasure);
    rec::PutI32(bytes, r::kStartPosition, startPosition);
    rec::PutU16(bytes, r::kEndSlotContext, endSlotContext);
    rec::PutI16(bytes, r::kEndSlot, endSlot);
    rec::PutI16(bytes, r::kEndMeasure, endMeasure);
    rec::PutI32(bytes, r::kEndPosition, endPosition);
  }
};

}  // namespace sim
