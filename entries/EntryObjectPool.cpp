#include "entries/EntryObjectPool.h"

#include <new>

namespace {

constexpr size_t kBlocksPerSlab = 512;

}  // namespace

void* EntryObjectPool::Take(size_t size) {
  if (Rounded(size) != blockSize) return ::operator new(size);
  void* block = nullptr;
  if (freeBlocks.empty()) {
    block = Cut();
  } else {
    block = freeBlocks.back();
    freeBlocks.pop_back();
  }
  ++live;
  return block;
}

void EntryObjectPool::Give(void* block, size_t size) {
  if (block == nullptr) return;
  if (Rounded(size) != blockSize) {
    ::operator delete(block);
    return;
  }
  if (--live > 0) {
    freeBlocks.push_back(block);
    return;
  }
  freeBlocks.clear();
  freeBlocks.shrink_to_fit();
  cutFromLastSlab = 0;
  slabs.clear();
  slabs.shrink_to_fit();
}

// The stack of free blocks has room for every block cut, so that giving a
// block back never allocates.
void* EntryObjectPool::Cut() {
  if (slabs.empty() || cutFromLastSlab == kBlocksPerSlab) {
    freeBlocks.reserve((slabs.size() + 1) * kBlocksPerSlab);
    auto* slab = static_cast<std::byte*>(
        ::operator new(blockSize * kBlocksPerSlab, std::align_val_t{kLine}));
    slabs.emplace_back(slab);
    cutFromLastSlab = 0;
  }
  return slabs.back().get() + blockSize * cutFromLastSlab++;
}

void EntryObjectPool::SlabRelease::operator()(std::byte* slab) const {
  ::operator delete(slab, std::align_val_t{kLine});
}
