#include "bench/HeapGauge.h"

#include <cstddef>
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

// Each block carries its size in front of it, so that giving it back needs
// no query of the allocator; the header keeps the block's alignment.
constexpr size_t kHeader = alignof(std::max_align_t);

void* Take(size_t size) {
  auto* block = static_cast<unsigned char*>(std::malloc(size + kHeader));
  if (block == nullptr) throw std::bad_alloc();
  *reinterpret_cast<size_t*>(block) = size;
  HeapGauge::Allocated(size);
  return block + kHeader;
}

void Give(void* pointer) {
  if (pointer == nullptr) return;
  unsigned char* block = static_cast<unsigned char*>(pointer) - kHeader;
  HeapGauge::Released(*reinterpret_cast<size_t*>(block));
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
