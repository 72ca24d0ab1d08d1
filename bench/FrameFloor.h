// The simulated host's own share of a pattern command: loading, normalising,
// saving and freeing exactly the frames that the command loads and saves, in
// the command's order, through the host's functions and nothing else. The
// command cannot be cheaper than this.
//
// A command changes the frames it saves, and the host's checks of a saved
// frame cost more for more notes; so the floor can save each frame with the
// entry records that the command saved in it (copied in before the save), or
// as it was loaded.
#pragma once

#include <cstdint>
#include <vector>

#include "simhost/FrameStore.h"

class FrameFloor {
 public:
  using Saves = std::vector<sim::FrameStore::SaveRecord>;

  // sourceSlot over measures 1..measures is the source; every other slot from
  // 1 to lastSlot is a destination, saved in every layer.
  FrameFloor(uint16_t sourceSlot, uint16_t lastSlot, uint16_t measures, uint16_t layers)
      : sourceSlot_(sourceSlot), lastSlot_(lastSlot), measures_(measures), layers_(layers) {}

  // Frames saved; every frame loaded has been freed. With saves (the
  // command's, in order, not owned) each frame is saved with the entries the
  // command saved in it, and a frame the saves do not fit is not saved;
  // without, each is saved as loaded.
  int64_t Run(const Saves* saves) const;

 private:
  int64_t RunLayer(uint16_t layer, const Saves* saves, size_t& next) const;

  uint16_t sourceSlot_;
  uint16_t lastSlot_;
  uint16_t measures_;
  uint16_t layers_;
};
