#include "entries/EntryObjectPool.h"

#include <new>
#include <utility>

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
  ReleaseAll();
}

void* EntryObjectPool::Cut() {
  if (slabs.empty() || cutFromLastSlab == kBlocksPerSlab) AddSlab();
  return slabs.back().get() + blockSize * cutFromLastSlab++;
}

// The stack of free blocks has room for every block cut, so that giving a
// block back never allocates. Should an allocation fail, the slab goes back
// at once, and a pool with no block handed out releases everything, as it
// does when its last block comes back.
void EntryObjectPool::AddSlab() {
  try {
    std::unique_ptr<std::byte[], SlabRelease> slab(static_cast<std::byte*>(
        ::operator new (blockSize* kBlocksPerSlab, std::align_val_t{kLine})));
    freeBlocks.reserve((slabs.size() + 1) * kBlocksPerSlab);
    slabs.push_back(std::move(slab));
  } catch (...) {
    if (live == 0) ReleaseAll();
    throw;
  }
  cutFromLastSlab = 0;
}

void EntryObjectPool::ReleaseAll() {
  freeBlocks.clear();
  freeBlocks.shrink_to_fit();
  cutFromLastSlab = 0;
  slabs.clear();
  slabs.shrink_to_fit();
}

void EntryObjectPool::SlabRelease::operator()(std::byte* slab) const {
  ::operator delete (slab, std::align_val_t{kLine});
}
