// What the pitch comparisons of one pattern command read from the document,
// looked up through the host once for each place: the key in effect at a
// cell (measure on a staff) and the flag word of a staff's settings at a
// measure and position. A command rewrites entry frames only, never the
// measure, staff spec and cell detail records behind these answers, so a
// later lookup of the same place would give the same answer. A cache lives
// for one command and is dropped at its end; nothing of it outlives the
// command.
//
// The comparisons of one pair of entries ask again and again for the same
// two places, so the last answers are kept at hand as well.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "score/FCKeySignature.h"

class PitchKeyCache {
 public:
  PitchKeyCache() = default;
  PitchKeyCache(const PitchKeyCache&) = delete;
  PitchKeyCache& operator=(const PitchKeyCache&) = delete;

  // The key in effect at the cell of staff and measure, as a new FCCell
  // finds it there. Owned by the cache, valid as long as the cache.
  const FCKeySignature& KeyAt(int16_t staff, int16_t measure);
  // Whether the keys in effect at two cells match (MatchesKey).
  bool KeysMatchAt(int16_t staffA, int16_t measureA, int16_t staffB, int16_t measureB);
  // The flag word of the staff settings read for staff at measure and
  // position, as a new FCCurrentStaffSpec holds it after the read (0 when
  // the host filled nothing).
  uint16_t StaffFlagsAt(int16_t staff, int16_t measure, int32_t position);

 private:
  struct RecentKey {
    uint32_t cell = 0;
    const FCKeySignature* key = nullptr;
  };
  struct RecentFlags {
    uint64_t place = 0;
    uint16_t flags = 0;
    bool known = false;
  };
  struct RecentMatch {
    uint64_t cells = 0;
    bool matches = false;
    bool known = false;
  };

  const FCKeySignature& LookUpKey(uint32_t cell, int16_t staff, int16_t measure);
  uint16_t LookUpFlags(uint64_t place, int16_t staff, int16_t measure, int32_t position);

  std::unordered_map<uint32_t, std::unique_ptr<FCKeySignature>> keys;
  std::unordered_map<uint64_t, uint16_t> staffFlags;
  std::array<RecentKey, 2> recentKeys;
  std::array<RecentFlags, 2> recentFlags;
  size_t nextRecentKey = 0;
  size_t nextRecentFlags = 0;
  RecentMatch lastMatch;
};
