#include "bench/FrameFloor.h"

#include <vector>

#include "host/EntryFrameOps.h"
#include "host/HostAbi.h"
#include "simhost/HostExports.h"

namespace {

constexpr uint32_t kVersion = hostabi::kFrameworkVersion;

// The frames of one slot over the measures, as a layer loads them. The
// caller owns them until FreeAll.
std::vector<void*> LoadAll(uint16_t slot, uint16_t measures, uint16_t layer) {
  std::vector<void*> frames;
  frames.reserve(measures);
  for (uint16_t m = 1; m <= measures; ++m) frames.push_back(FX_LoadTGF(0, slot, m, layer, 1, kVersion));
  return frames;
}

// Hands every frame back to the host.
void FreeAll(const std::vector<void*>& frames) {
  for (void* frame : frames) FX_FreeTGF(frame, kVersion);
}

}  // namespace

int64_t FrameFloor::Run() const {
  int64_t saved = 0;
  for (uint16_t layer = 0; layer < layers_; ++layer) saved += RunLayer(layer);
  return saved;
}

int64_t FrameFloor::RunLayer(uint16_t layer) const {
  int64_t saved = 0;
  const std::vector<void*> source = LoadAll(sourceSlot_, measures_, layer);
  for (uint16_t slot = 1; slot <= lastSlot_; ++slot) {
    if (slot == sourceSlot_) continue;
    const std::vector<void*> frames = LoadAll(slot, measures_, layer);
    for (void* frame : frames) {
      host::NormalizeEntryFrame(frame);
      saved += FX_SaveTGF(frame, kVersion);
    }
    FreeAll(frames);
  }
  FreeAll(source);
  return saved;
}
