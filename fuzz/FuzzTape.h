// One stream of fuzz input bytes, read front to back. Past its end every read
// gives zero bytes, so that a short input still makes a complete run; callers
// that want a different answer once the stream is used up test Exhausted().
#pragma once

#include <cstddef>
#include <cstdint>

class FuzzTape {
 public:
  FuzzTape() = default;
  // data is owned by the caller and outlives the tape.
  FuzzTape(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  bool Exhausted() const { return pos_ >= size_; }
  size_t Remaining() const { return Exhausted() ? 0 : size_ - pos_; }
  uint8_t U8();
  uint16_t U16();
  int16_t I16() { return static_cast<int16_t>(U16()); }
  uint32_t U32();
  int32_t I32() { return static_cast<int32_t>(U32()); }
  // Copies the next count bytes into to, zero past the end of the tape.
  void Fill(uint8_t* to, size_t count);

 private:
  const uint8_t* data_ = nullptr;
  size_t size_ = 0;
  size_t pos_ = 0;
};
