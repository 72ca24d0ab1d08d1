#include "fuzz/FuzzInput.h"

#include <cstring>

namespace {

// Position of the next separator at or after from, or size when none.
size_t NextSeparator(const uint8_t* data, size_t size, size_t from) {
  const size_t width = sizeof FuzzInput::kSeparator;
  for (size_t i = from; i + width <= size; ++i) {
    if (std::memcmp(data + i, FuzzInput::kSeparator, width) == 0) return i;
  }
  return size;
}

}  // namespace

FuzzInput::FuzzInput(const uint8_t* data, size_t size) {
  size_t start = 0;
  for (int t = 0; t < kTapeCount && start <= size; ++t) {
    const size_t end = t + 1 < kTapeCount ? NextSeparator(data, size, start) : size;
    tapes_[t] = FuzzTape(data + start, end - start);
    start = end + sizeof kSeparator;
  }
}
