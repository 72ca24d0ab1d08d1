/*
 * Manages a heap buffer whose capacity counts the terminator, while length does not. Setters make
 * room first, then write the units and the terminator, and set length last. A null text drops the
 * buffer altogether, and the next setter allocates a new one.
 */
#include "framework/FCString.h"

#include <cstring>
#include <limits>
#include <new>

namespace {

uint64_t StepFor(uint64_t capacity) {
  if (capacity <= 1000) return 10;
  if (capacity <= 10000) return 100;
  return 1000;
}

}  // namespace

FCString::FCString() { MakeEmpty(); }

int32_t FCString::ClassNumber() const { return 0; }

const char* FCString::NameOfClass() const { return "FCString"; }

FCString::~FCString() {
  delete[] buffer;
  buffer = nullptr;
  capacity = 0;
  length = 0;
}

void FCString::MakeEmpty() {
  EnsureCapacity(0);
  buffer[0] = 0;
  length = 0;
}

void FCString::EnsureCapacity(uint64_t n) {
  if (capacity >= n + 1) return;
  const uint64_t step = StepFor(capacity);
  if (n > std::numeric_limits<uint64_t>::max() - step) throw std::bad_alloc();
  // The result is strictly above n, which leaves a place for the terminator: capacity 10 and n 15
  // give (15 + 10) / 10 * 10 = 20.
  const uint64_t newCapacity = ((n + step) / step) * step;
  if (newCapacity > std::numeric_limits<size_t>::max() / sizeof(char16_t)) {
    throw std::bad_alloc();
  }
  auto* newBuffer = new char16_t[newCapacity];
  if (buffer != nullptr) {
    // Copies by the old length, so callers must not raise length before growing.
    std::memcpy(newBuffer, buffer, (length + 1) * sizeof(char16_t));
    delete[] buffer;
  }
  buffer = newBuffer;
  capacity = newCapacity;
}

void FCString::SetFromBytes(const char* text) {
  if (text == nullptr) {
    delete[] buffer;
    buffer = nullptr;
    capacity = 0;
    length = 0;
    return;
  }
  const uint64_t n = std::strlen(text);
  EnsureCapacity(n);
  // Without the cast, a signed char such as 0xE9 would widen to 0xFFE9 instead of 0x00E9.
  for (uint64_t i = 0; i < n; ++i) buffer[i] = static_cast<unsigned char>(text[i]);
  buffer[n] = 0;
  length = n;
}

void FCString::CopyFrom(const FCString& other) {
  MakeEmpty();
  if (other.length < 1 || other.buffer == nullptr) return;
  EnsureCapacity(other.length + 1);
  std::memcpy(buffer, other.buffer, (other.length + 1) * sizeof(char16_t));
  length = other.length;
}
