/*
 * Computes each canary byte from seed and offset alone, so an expected value can be worked out
 * again without a stored copy.
 */
#include "simhost/Canary.h"

#include "host/RecordBytes.h"

namespace sim {

uint8_t Canary::Byte(uint32_t seed, size_t offset) {
  uint32_t x = seed * 0x9E3779B1u + static_cast<uint32_t>(offset) * 0x85EBCA77u;
  x ^= x >> 15;
  x *= 0x2C1B3C6Du;
  x ^= x >> 12;
  const auto byte = static_cast<uint8_t>(x);
  return byte == 0 ? 0xA5 : byte;
}

uint32_t Canary::Word(uint32_t seed, size_t offset) {
  uint8_t bytes[4];
  // Built from Byte, so it equals what Fill writes at these offsets.
  for (size_t i = 0; i < 4; ++i) bytes[i] = Byte(seed, offset + i);
  return rec::U32(bytes, 0);
}

void Canary::Fill(uint8_t* base, size_t offset, size_t count, uint32_t seed) {
  // The offset also enters the value, so base must be where offsets count from, not the first byte
  // to fill.
  for (size_t i = 0; i < count; ++i) base[offset + i] = Byte(seed, offset + i);
}

}  // namespace sim
