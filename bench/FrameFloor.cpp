#include "bench/FrameFloor.h"

#include <cstring>

#include "host/EntryFrameOps.h"
#include "host/HostAbi.h"
#include "host/RecordBytes.h"
#include "simhost/FrameImage.h"
#include "simhost/HostExports.h"

namespace {

constexpr uint32_t kVersion = hostabi::kFrameworkVersion;

// The frames of one slot over the measures, as a layer loads them. The
// caller owns them until FreeAll.
std::vector<void*> LoadAll(uint16_t slot, uint16_t measures, uint16_t layer) {
  std::vector<void*> frames;
  frames.reserve(measures);
  for (uint16_t m = 1; m <= measures; ++m) {
    frames.push_back(FX_LoadTGF(0, slot, m, layer, 1, kVersion));
  }
  return frames;
}

// Hands every frame back to the host.
void FreeAll(const std::vector<void*>& frames) {
  for (void* frame : frames) FX_FreeTGF(frame, kVersion);
}

// Writes the entry records of a saved copy of the frame (everything after
// the header, which holds the frame's own address) into the frame; false,
// with nothing written, when the copy is not of a frame of its size.
bool TakeEntriesFrom(const sim::FrameStore::SaveRecord& save, void* frame) {
  const auto entries = static_cast<size_t>(rec::I16(frame, hostabi::entry_frame::kEntryCount));
  const size_t size = sim::FrameImage::SizeFor(entries);
  const size_t from = sim::FrameImage::kEntriesOffset;
  if (save.bytes.size() != size) return false;
  std::memcpy(static_cast<uint8_t*>(frame) + from, save.bytes.data() + from, size - from);
  return true;
}

}  // namespace

int64_t FrameFloor::Run(const Saves* saves) const {
  int64_t saved = 0;
  size_t next = 0;
  for (uint16_t layer = 0; layer < layers_; ++layer) saved += RunLayer(layer, saves, next);
  return saved;
}

int64_t FrameFloor::RunLayer(uint16_t layer, const Saves* saves, size_t& next) const {
  int64_t saved = 0;
  const std::vector<void*> source = LoadAll(sourceSlot_, measures_, layer);
  for (uint16_t slot = 1; slot <= lastSlot_; ++slot) {
    if (slot == sourceSlot_) continue;
    const std::vector<void*> frames = LoadAll(slot, measures_, layer);
    for (void* frame : frames) {
      const bool taken =
          saves != nullptr && next < saves->size() && TakeEntriesFrom((*saves)[next++], frame);
      if (saves != nullptr && !taken) continue;
      host::NormalizeEntryFrame(frame);
      saved += FX_SaveTGF(frame, kVersion);
    }
    FreeAll(frames);
  }
  FreeAll(source);
  return saved;
}
