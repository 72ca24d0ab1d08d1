// The canary values a host writes into the bytes of a frame that are its
// own, so that a module's write to them shows when the frame comes back.
#pragma once

#include <cstddef>
#include <cstdint>

namespace sim {

// Canary bytes drawn from a seed and a byte's offset. No canary byte is 0, so
// a module that clears bytes it does not own is caught as surely as one that
// writes them.
class Canary {
 public:
  static uint8_t Byte(uint32_t seed, size_t offset);
  // The little-endian word of the four canary bytes from offset on.
  static uint32_t Word(uint32_t seed, size_t offset);
  // Writes the canary bytes of offsets offset to offset + count - 1 into base.
  static void Fill(uint8_t* base, size_t offset, size_t count, uint32_t seed);
};

}  // namespace sim
