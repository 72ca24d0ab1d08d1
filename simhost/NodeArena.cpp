/*
 * Hands out equal blocks, first from the freed ones, then from the newest chunk.
 */
#include "simhost/NodeArena.h"

namespace sim {

namespace {

// Every block is aligned for any object.
size_t BlockSizeFor(size_t size) {
  constexpr size_t kAlign = alignof(std::max_align_t);
  const size_t atLeast = size < sizeof(void*) ? sizeof(void*) : size;
  // Rounds up: with an alignment of 16, 40 bytes become 48.
  return (atLeast + kAlign - 1) / kAlign * kAlign;
}

}  // namespace

void* NodeChunks::Take(size_t size) {
  if (blockSize_ == 0) blockSize_ = BlockSizeFor(size);
  if (BlockSizeFor(size) != blockSize_) return ::operator new(size);
  if (free_ != nullptr) {
    FreeBlock* block = free_;
    free_ = block->next;
    return block;
  }
  // usedInLast_ starts out full, so the first call makes the first chunk.
  if (usedInLast_ == kBlocksPerChunk) {
    chunks_.push_back(std::make_unique<std::byte[]>(blockSize_ * kBlocksPerChunk));
    usedInLast_ = 0;
  }
  return chunks_.back().get() + blockSize_ * usedInLast_++;
}

bool NodeChunks::Give(void* block, size_t size) {
  if (blockSize_ == 0 || BlockSizeFor(size) != blockSize_) return false;
  // The link lives inside the freed block, hence the pointer-sized minimum.
  free_ = new (block) FreeBlock{free_};
  return true;
}

}  // namespace sim
