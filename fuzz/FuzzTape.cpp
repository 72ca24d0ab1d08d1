/*
 * Every wider read is built from U8, so values are little-endian and a value cut off by the end
 * has zero high bytes.
 */
#include "fuzz/FuzzTape.h"

uint8_t FuzzTape::U8() { return Exhausted() ? 0 : data_[pos_++]; }

uint16_t FuzzTape::U16() {
  const uint16_t low = U8();
  return static_cast<uint16_t>(low | (U8() << 8));
}

uint32_t FuzzTape::U32() {
  const uint32_t low = U16();
  return low | (static_cast<uint32_t>(U16()) << 16);
}

void FuzzTape::Fill(uint8_t* to, size_t count) {
  for (size_t i = 0; i < count; ++i) to[i] = U8();
}
