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
  const uint32_t cell = CellIndex(staff, measure);
  for (const RecentKey& recent : recentKeys) {
    if (recent.key != nullptr && recent.cell == cell) return *recent.key;
  }
  const FCKeySignature& key = LookUpKey(cell, staff, measure);
  recentKeys[nextRecentKey] = {cell, &key};
  nextRecentKey = (nextRecentKey + 1) % recentKeys.size();
  return key;
}

const FCKeySignature& PitchKeyCache::LookUpKey(uint32_t cell, int16_t staff, int16_t measure) {
  std::unique_ptr<FCKeySignature>& key = keys[cell];
  if (key == nullptr) {
    FCCell fresh(measure, staff);
    key = std::make_unique<FCKeySignature>();
    key->TakeRecordFrom(*fresh.KeyInEffect());
  }
  return *key;
}

bool PitchKeyCache::KeysMatchAt(int16_t staffA, int16_t measureA, int16_t staffB,
                                int16_t measureB) {
  const uint64_t cells =
      (static_cast<uint64_t>(CellIndex(staffA, measureA)) << 32) | CellIndex(staffB, measureB);
  if (!lastMatch.known || lastMatch.cells != cells) {
    const FCKeySignature& keyA = KeyAt(staffA, measureA);
    const FCKeySignature& keyB = KeyAt(staffB, measureB);
    lastMatch = {cells, keyA.MatchesKey(&keyB), true};
  }
  return lastMatch.matches;
}

uint16_t PitchKeyCache::StaffFlagsAt(int16_t staff, int16_t measure, int32_t position) {
  const uint64_t place = PlaceIndex(staff, measure, position);
  for (const RecentFlags& recent : recentFlags) {
    if (recent.known && recent.place == place) return recent.flags;
  }
  const uint16_t flags = LookUpFlags(place, staff, measure, position);
  recentFlags[nextRecentFlags] = {place, flags, true};
  nextRecentFlags = (nextRecentFlags + 1) % recentFlags.size();
  return flags;
}

uint16_t PitchKeyCache::LookUpFlags(uint64_t place, int16_t staff, int16_t measure,
                                    int32_t position) {
  const auto [at, isNew] = staffFlags.try_emplace(place, 0);
  if (isNew) {
    FCCurrentStaffSpec spec;
    spec.ReadForStaffAt(staff, measure, position);
    at->second = spec.FlagsWordValue();
  }
  return at->second;
}
