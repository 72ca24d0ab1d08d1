// Memory for the entry objects, which a command makes by the thousand for
// every layer and deletes with it. Blocks of one size are cut from slabs
// and, once given back, kept on a stack of free blocks for the next object
// of the kind, so that making and deleting them costs little and the objects
// of one layer lie close together. Every block starts on a cache line, so
// that an object's first fields never straddle two. The stack is an array
// rather than a list threaded through the blocks: taking a block never has to
// read the block, which is no longer in the cache after a large layer. When
// the last block is given back every slab is released: between commands the
// pool holds no memory.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

class EntryObjectPool {
 public:
  // Constant-initialised, so that a pool at namespace scope is ready before
  // any object is made.
  explicit constexpr EntryObjectPool(size_t size) : blockSize(Rounded(size)) {}
  EntryObjectPool(const EntryObjectPool&) = delete;
  EntryObjectPool& operator=(const EntryObjectPool&) = delete;

  // A block of size bytes, owned by the caller until Give; sizes other than
  // the pool's come from the global allocation functions.
  void* Take(size_t size);
  // Gives back a block that Take gave for size bytes.
  void Give(void* block, size_t size);

  // Blocks handed out and not yet given back.
  size_t Live() const { return live; }
  size_t Slabs() const { return slabs.size(); }

 private:
  // Sizes rounded up to whole cache lines.
  static constexpr size_t kLine = 64;
  static constexpr size_t Rounded(size_t size) {
    const size_t atLeast = size == 0 ? 1 : size;
    return (atLeast + kLine - 1) / kLine * kLine;
  }
  // Frees a slab made by Cut.
  struct SlabRelease {
    void operator()(std::byte* slab) const;
  };

  void* Cut();
  void AddSlab();
  // Frees every slab and the stack of free blocks.
  void ReleaseAll();

  size_t blockSize;
  std::vector<void*> freeBlocks;
  size_t live = 0;
  size_t cutFromLastSlab = 0;
  std::vector<std::unique_ptr<std::byte[], SlabRelease>> slabs;
};
