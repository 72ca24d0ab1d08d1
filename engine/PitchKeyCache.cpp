#include "engine/PitchKeyCache.h"

#include "score/FCCell.h"
#include "score/FCCurrentStaffSpec.h"

namespace {

uint32_t CellIndex(int16_t staff, int16_t measure) {
  return (static_cast<uint32_t>(static_cast<uint16_t>(staff)) << 16) |
         static_cast<uint16_t>(measure);
}

uint64_t PlaceIndex(int16_t staff, int16_t measure, int32_t position) {
  return (static_cast<uint64_t>(CellIndex(staff, measure)) << 32) | static_cast<uint32_t>(position);
}

}  // namespace

const FCKeySignature& PitchKeyCache::KeyAt(int16_t staff, int16_t measure) {
  std::unique_ptr<FCKeySignature>& key = keys[CellIndex(staff, measure)];
  if (key == nullptr) {
    FCCell cell(measure, staff);
    key = std::make_unique<FCKeySignature>();
    key->TakeRecordFrom(*cell.KeyInEffect());
  }
  return *key;
}

uint16_t PitchKeyCache::StaffFlagsAt(int16_t staff, int16_t measure, int32_t position) {
  const auto [at, isNew] = staffFlags.try_emplace(PlaceIndex(staff, measure, position), 0);
  if (isNew) {
    FCCurrentStaffSpec spec;
    spec.ReadForStaffAt(staff, measure, position);
    at->second = spec.FlagsWordValue();
  }
  return at->second;
}
