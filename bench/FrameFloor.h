// The simulated host's own share of a pattern command: loading, normalising,
// saving and freeing exactly the frames that the command loads and saves, in
// the command's order, through the host's functions and nothing else. The
// command cannot be cheaper than this.
#pragma once

#include <cstdint>

class FrameFloor {
 public:
  // sourceSlot over measures 1..measures is the source; every other slot from
  // 1 to lastSlot is a destination, saved in every layer.
  FrameFloor(uint16_t sourceSlot, uint16_t lastSlot, uint16_t measures, uint16_t layers)
      : sourceSlot_(sourceSlot), lastSlot_(lastSlot), measures_(measures), layers_(layers) {}

  // Frames saved; every frame loaded has been freed.
  int64_t Run() const;

 private:
  int64_t RunLayer(uint16_t layer) const;

  uint16_t sourceSlot_;
  uint16_t lastSlot_;
  uint16_t measures_;
  uint16_t layers_;
};
