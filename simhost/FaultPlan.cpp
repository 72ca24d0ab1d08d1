/*
 * Counts loads and saves against the planned faults to decide which ones fail, and looks up the
 * other planned quirks, giving an empty optional or null where none is planned.
 */
#include "simhost/FaultPlan.h"

namespace sim {

bool FaultPlan::LoadFails(CellAddress cell, uint16_t loadFlag) {
  return Hits(loads_, cell, loadFlag);
}

bool FaultPlan::SaveFails(CellAddress cell) { return Hits(saves_, cell, std::nullopt); }

std::optional<size_t> FaultPlan::ReloadLimit(uint16_t loadFlag) const {
  if (loadFlag != 0) return std::nullopt;
  return reloadLimit_;
}

const FrameImage::Misstatement* FaultPlan::MisstatementOf(CellAddress cell) const {
  if (misstatedFrames_.empty()) return nullptr;
  const auto it = misstatedFrames_.find(cell);
  return it == misstatedFrames_.end() ? nullptr : &it->second;
}

std::optional<int16_t> FaultPlan::AnsweredMidi(uint16_t keyValue) const {
  const auto planned = answeredMidi_.find(keyValue);
  if (planned == answeredMidi_.end()) return std::nullopt;
  return planned->second;
}

void FaultPlan::Clear() { *this = FaultPlan(); }

bool FaultPlan::Hits(std::vector<Planned>& planned, CellAddress cell,
                     std::optional<uint16_t> loadFlag) {
  bool fails = false;
  for (auto& p : planned) {
    if (p.fault.cell && *p.fault.cell != cell) continue;
    // Saves pass no load flag, so a flag set in a save fault is ignored.
    if (p.fault.loadFlag && loadFlag && *p.fault.loadFlag != *loadFlag) continue;
    // The loop goes on after a hit so that every matching fault counts the call: with nth 1 and
    // nth 2 planned for one cell, its first two calls both fail.
    ++p.seen;
    if (p.fault.nth == 0 || p.fault.nth == p.seen) fails = true;
  }
  return fails;
}

}  // namespace sim
