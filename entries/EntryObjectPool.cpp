#include "entries/EntryObjectPool.h"

#include <new>

namespace {

constexpr size_t kBlocksPerSlab = 512;

}  // namespace

void* EntryObjectPool::Take(size_t size) {
  if (Rounded(size) != blockSize) return ::operator new(size);
  ++live;
  if (freeBlocks == nullptr) return Cut();
  FreeBlock* block = freeBlocks;
  freeBlocks = block->next;
  return block;
}

void EntryObjectPool::Give(void* block, size_t size) {
  if (block == nullptr) return;
  if (Rounded(size) != blockSize) {
    ::operator delete(block);
    return;
  }
  auto* freed = static_cast<FreeBlock*>(block);
  freed->next = freeBlocks;
  freeBlocks = freed;
  if (--live > 0) return;
  freeBlocks = nullptr;
  cutFromLastSlab = 0;
  slabs.clear();
  slabs.shrink_to_fit();
}

void* EntryObjectPool::Cut() {
  if (slabs.empty() || cutFromLastSlab == kBlocksPerSlab) {
    slabs.push_back(std::make_unique_for_overwrite<std::byte[]>(blockSize * kBlocksPerSlab));
    cutFromLastSlab = 0;
  }
  return slabs.back().get() + blockSize * cutFromLastSlab++;
}
