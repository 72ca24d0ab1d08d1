#include "engine/PitchKeyCache.h"

#include <algorithm>

#include "score/FCCell.h"
#include "score/FCCurrentStaffSpec.h"

namespace {

uint32_t CellIndex(int16_t staff, int16_t measure) {
  return (static_cast<uint32_t>(static_cast<uint16_t>(staff)) << 16) |
         static_cast<uint16_t>(measure);
}

}  // namespace

PitchKeyCache::Cell& PitchKeyCache::CellAt(int16_t staff, int16_t measure) {
  const uint32_t index = CellIndex(staff, measure);
  for (const RecentCell& recent : recentCells) {
    if (recent.cell != nullptr && recent.index == index) return *recent.cell;
  }
  Cell& cell = CellOf(staves[staff], measure);
  recentCells[nextRecentCell] = {index, &cell};
  nextRecentCell = (nextRecentCell + 1) % recentCells.size();
  return cell;
}

PitchKeyCache::Cell& PitchKeyCache::CellOf(StaffCells& staffCells, int16_t measure) {
  std::deque<Cell>& cells = staffCells.cells;
  if (cells.empty()) staffCells.first = measure;
  for (; measure < staffCells.first; --staffCells.first) cells.emplace_front();
  const auto at = static_cast<size_t>(measure - staffCells.first);
  while (cells.size() <= at) cells.emplace_back();
  return cells[at];
}

const FCKeySignature& PitchKeyCache::KeyAt(int16_t staff, int16_t measure) {
  Cell& cell = CellAt(staff, measure);
  if (!cell.keyKnown) {
    FCCell fresh(measure, staff);
    cell.key.TakeRecordFrom(*fresh.KeyInEffect());
    cell.keyKnown = true;
  }
  return cell.key;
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
  const uint32_t cell = CellIndex(staff, measure);
  for (const RecentFlags& recent : recentFlags) {
    if (recent.known && recent.cell == cell && recent.position == position) return recent.flags;
  }
  const uint16_t flags = LookUpFlags(staff, measure, position);
  recentFlags[nextRecentFlags] = {cell, position, flags, true};
  nextRecentFlags = (nextRecentFlags + 1) % recentFlags.size();
  return flags;
}

const PitchKeyCache::PlaceFlags* PitchKeyCache::Cell::Find(int32_t position) const {
  for (size_t i = 0; i < nearCount; ++i) {
    if (near[i].position == position) return &near[i];
  }
  for (const PlaceFlags& place : farPlaces) {
    if (place.position == position) return &place;
  }
  return nullptr;
}

void PitchKeyCache::Cell::Add(PlaceFlags place) {
  if (nearCount < near.size()) {
    near[nearCount++] = place;
  } else {
    farPlaces.push_back(place);
  }
}

uint16_t PitchKeyCache::LookUpFlags(int16_t staff, int16_t measure, int32_t position) {
  Cell& cell = CellAt(staff, measure);
  if (const PlaceFlags* known = cell.Find(position)) return known->flags;
  FCCurrentStaffSpec spec;
  spec.ReadForStaffAt(staff, measure, position);
  const uint16_t flags = spec.FlagsWordValue();
  cell.Add({position, flags});
  return flags;
}
