// What the pitch comparisons of one pattern command read from the document,
// looked up through the host once for each place: the key in effect at a
// cell (measure on a staff) and the flag word of a staff's settings at a
// measure and position. A command rewrites entry frames only, never the
// measure, staff spec and cell detail records behind these answers, so a
// later lookup of the same place would give the same answer. A cache lives
// for one command and is dropped at its end; nothing of it outlives the
// command.
//
// The answers are kept by cell, the staff settings of a cell with the
// positions asked for; the cells of a staff lie side by side in measure
// order, as the comparisons walk them. The comparisons of one pair of
// entries ask again and again for the same two cells and places, so the last
// ones are kept at hand.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <unordered_map>
#include <utility>
#include <vector>

#include "score/FCKeySignature.h"

class PitchKeyCache {
 public:
  PitchKeyCache() = default;
  PitchKeyCache(const PitchKeyCache&) = delete;
  PitchKeyCache& operator=(const PitchKeyCache&) = delete;

  // The key code of the key in effect at the cell of staff and measure, as
  // a new FCCell finds it there.
  uint16_t KeyCodeAt(int16_t staff, int16_t measure);
  // Whether the keys in effect at two cells match (MatchesKey).
  bool KeysMatchAt(int16_t staffA, int16_t measureA, int16_t staffB, int16_t measureB);
  // The flag word of the staff settings read for staff at measure and
  // position, as a new FCCurrentStaffSpec holds it after the read (0 when
  // the host filled nothing).
  uint16_t StaffFlagsAt(int16_t staff, int16_t measure, int32_t position);

 private:
  // A position in a measure and the staff settings' flag word there.
  struct PlaceFlags {
    int32_t position = 0;
    uint16_t flags = 0;
  };
  // What has been looked up for one cell, in one cache line: the key (its
  // code and shift, all that a key signature holds), and the staff
  // settings' flag word at the first few positions asked for, where the
  // lookups of a measure's entries find them side by side. Positions past
  // those are kept apart (farPlaces).
  struct alignas(64) Cell {
    static constexpr size_t kNearPlaces = 8;
    bool keyKnown = false;
    uint8_t nearCount = 0;
    uint16_t keyCode = 0;
    uint16_t keyShift = 0;
    std::array<uint16_t, kNearPlaces> nearFlags{};
    std::array<int32_t, kNearPlaces> nearPositions{};
  };
  struct RecentCell {
    uint32_t index = 0;
    Cell* cell = nullptr;
  };
  struct RecentFlags {
    uint32_t cell = 0;
    int32_t position = 0;
    uint16_t flags = 0;
    bool known = false;
  };
  struct RecentMatch {
    uint64_t cells = 0;
    bool matches = false;
    bool known = false;
  };

  // The cells of one staff, from measure first on. A deque, so that a cell
  // stays where it is while others are added at either end.
  struct StaffCells {
    int32_t first = 0;
    std::deque<Cell> cells;
  };

  Cell& CellAt(int16_t staff, int16_t measure);
  static Cell& CellOf(StaffCells& staffCells, int16_t measure);
  Cell& KnownKeyCell(int16_t staff, int16_t measure);
  uint16_t LookUpFlags(int16_t staff, int16_t measure, int32_t position);
  static void SetKey(const Cell& cell, FCKeySignature& key);

  std::unordered_map<int16_t, StaffCells> staves;
  // The positions of a cell past its first few, by cell index.
  std::unordered_map<uint32_t, std::vector<PlaceFlags>> farPlaces;
  std::array<RecentCell, 2> recentCells;
  size_t nextRecentCell = 0;
  std::array<RecentFlags, 2> recentFlags;
  size_t nextRecentFlags = 0;
  RecentMatch lastMatch;
};
