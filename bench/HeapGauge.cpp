#include "bench/HeapGauge.h"

#include <malloc.h>

#include <cstdlib>
#include <new>

size_t HeapGauge::inUse = 0;
size_t HeapGauge::highMark = 0;

size_t HeapGauge::StartMark() {
  highMark = inUse;
  return inUse;
}

size_t HeapGauge::RiseSince(size_t base) { return highMark > base ? highMark - base : 0; }

void HeapGauge::Allocated(size_t bytes) {
  inUse += bytes;
  if (inUse > highMark) highMark = inUse;
}

void HeapGauge::Released(size_t bytes) { inUse -= bytes; }

namespace {

void* Take(size_t size) {
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) throw std::bad_alloc();
  HeapGauge::Allocated(malloc_usable_size(block));
  return block;
}

void Give(void* block) {
  if (block == nullptr) return;
  HeapGauge::Released(malloc_usable_size(block));
  std::free(block);
}

}  // namespace

// The global allocation functions of the benchmark program, which the loaded
// module and the standard library use too. Each block is owned by the caller
// until it is handed to a matching delete.
void* operator new(size_t size) { return Take(size); }
void* operator new[](size_t size) { return Take(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  try {
    return Take(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](size_t size, const std::nothrow_t& tag) noexcept {
  return operator new(size, tag);
}
void operator delete(void* block) noexcept { Give(block); }
void operator delete[](void* block) noexcept { Give(block); }
void operator delete(void* block, size_t) noexcept { Give(block); }
void operator delete[](void* block, size_t) noexcept { Give(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { Give(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { Give(block); }
