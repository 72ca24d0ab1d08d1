/*
 * Answers questions about keys and staff flags from memory and reads the document only for a place
 * not met before. A lookup tries the last two cells or flag places, then the cell's own store,
 * then a fresh read whose result is stored on the way back. CellAt is the common entry to the
 * cells, creating them as needed, and KnownKeyCell fills in a cell's key on first use. Nothing is
 * ever evicted from the cells, so an answer once stored stays for the life of the cache.
 */
#include "engine/PitchKeyCache.h"

#include "score/FCCell.h"
#include "score/FCCurrentStaffSpec.h"

namespace {

// Staff 2 and measure 5 give 0x00020005. The casts to 16 bits keep a negative measure from
// spilling its sign bits into the staff half.
uint32_t CellIndex(int16_t staff, int16_t measure) {
  return (static_cast<uint32_t>(static_cast<uint16_t>(staff)) << 16) |
         static_cast<uint16_t>(measure);
}

// The flag word of the staff settings read afresh for staff at measure and
// position.
uint16_t ReadFlags(int16_t staff, int16_t measure, int32_t position) {
  FCCurrentStaffSpec spec;
  spec.ReadForStaffAt(staff, measure, position);
  return spec.FlagsWordValue();
}

}  // namespace

PitchKeyCache::Cell& PitchKeyCache::CellAt(int16_t staff, int16_t measure) {
  const uint32_t index = CellIndex(staff, measure);
  for (const RecentCell& recent : recentCells) {
    if (recent.cell != nullptr && recent.index == index) return *recent.cell;
  }
  // The pointer kept below stays valid: the map does not move its elements when it grows, nor does
  // the deque when cells are added at its ends.
  Cell& cell = CellOf(staves[staff], measure);
  recentCells[nextRecentCell] = {index, &cell};
  nextRecentCell = (nextRecentCell + 1) % recentCells.size();
  return cell;
}

PitchKeyCache::Cell& PitchKeyCache::CellOf(StaffCells& staffCells, int16_t measure) {
  std::deque<Cell>& cells = staffCells.cells;
  if (cells.empty()) staffCells.first = measure;
  // With first at 5, a request for measure 3 adds two cells in front and returns index 0. A
  // request for measure 8 gives index 3 and grows the deque to at least 4 cells, those between
  // still without a key.
  for (; measure < staffCells.first; --staffCells.first) cells.emplace_front();
  const auto at = static_cast<size_t>(measure - staffCells.first);
  while (cells.size() <= at) cells.emplace_back();
  return cells[at];
}

PitchKeyCache::Cell& PitchKeyCache::KnownKeyCell(int16_t staff, int16_t measure) {
  Cell& cell = CellAt(staff, measure);
  if (!cell.keyKnown) {
    FCCell fresh(measure, staff);
    const FCKeySignature* key = fresh.KeyInEffect();
    cell.keyCode = key->KeyCode();
    cell.keyShift = key->KeyShift();
    cell.keyKnown = true;
  }
  return cell;
}

void PitchKeyCache::SetKey(const Cell& cell, FCKeySignature& key) {
  key.SetKeyCode(cell.keyCode);
  key.SetKeyShift(cell.keyShift);
}

uint16_t PitchKeyCache::KeyCodeAt(int16_t staff, int16_t measure) {
  return KnownKeyCell(staff, measure).keyCode;
}

// The cells stay where they are while others are added, so both
// references hold.
bool PitchKeyCache::KeysMatchAt(int16_t staffA, int16_t measureA, int16_t staffB,
                                int16_t measureB) {
  // The pair is ordered, so the same two cells the other way round count as a new question. The
  // known flag is needed because 0 is itself a valid pair: staff 0, measure 0 on both sides.
  const uint64_t cells =
      (static_cast<uint64_t>(CellIndex(staffA, measureA)) << 32) | CellIndex(staffB, measureB);
  if (!lastMatch.known || lastMatch.cells != cells) {
    const Cell& cellA = KnownKeyCell(staffA, measureA);
    const Cell& cellB = KnownKeyCell(staffB, measureB);
    FCKeySignature keyA;
    FCKeySignature keyB;
    SetKey(cellA, keyA);
    SetKey(cellB, keyB);
    lastMatch = {cells, keyA.MatchesKey(&keyB), true};
  }
  return lastMatch.matches;
}

uint16_t PitchKeyCache::StaffFlagsAt(int16_t staff, int16_t measure, int32_t position) {
  const uint32_t cell = CellIndex(staff, measure);
  for (const RecentFlags& recent : recentFlags) {
    if (recent.known && recent.cell == cell && recent.position == position) return recent.flags;
  }
  const uint16_t flags = LookUpFlags(staff, measure, position);
  recentFlags[nextRecentFlags] = {cell, position, flags, true};
  nextRecentFlags = (nextRecentFlags + 1) % recentFlags.size();
  return flags;
}

// A cell's first positions go beside its key; once those are taken, the
// rest go to the cell's list apart.
uint16_t PitchKeyCache::LookUpFlags(int16_t staff, int16_t measure, int32_t position) {
  Cell& cell = CellAt(staff, measure);
  for (size_t i = 0; i < cell.nearCount; ++i) {
    if (cell.nearPositions[i] == position) return cell.nearFlags[i];
  }
  // Places fill in the order of asking and are not reused, so the ninth different position is the
  // first to go to farPlaces.
  if (cell.nearCount < Cell::kNearPlaces) {
    const uint16_t flags = ReadFlags(staff, measure, position);
    cell.nearPositions[cell.nearCount] = position;
    cell.nearFlags[cell.nearCount] = flags;
    ++cell.nearCount;
    return flags;
  }
  std::vector<PlaceFlags>& far = farPlaces[CellIndex(staff, measure)];
  for (const PlaceFlags& place : far) {
    if (place.position == position) return place.flags;
  }
  const uint16_t flags = ReadFlags(staff, measure, position);
  far.push_back({position, flags});
  return flags;
}
