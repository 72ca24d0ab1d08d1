// An allocator for the nodes of a node-based container (a map), which takes
// them from large chunks so that nodes made one after another lie side by
// side: a walk over a large map in the order it was filled then reads memory
// in order instead of jumping across the heap. Copies of the allocator share
// the chunks, which go when the last copy does; a freed node is kept for the
// next one. Requests of any other size, or for more than one object, go to
// the heap. Not for use from more than one thread at a time.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

namespace sim {

// The chunks behind one family of NodeArena allocators: blocks of the first
// size asked for, and a list of the freed ones.
class NodeChunks {
 public:
  void* Take(size_t size);
  // False for a block not of the chunks' size, which the caller frees.
  bool Give(void* block, size_t size);

 private:
  static constexpr size_t kBlocksPerChunk = 4096;

  struct FreeBlock {
    FreeBlock* next;
  };

  size_t blockSize_ = 0;
  std::vector<std::unique_ptr<std::byte[]>> chunks_;
  size_t usedInLast_ = kBlocksPerChunk;
  FreeBlock* free_ = nullptr;
};

template <typename T>
class NodeArena {
 public:
  using value_type = T;
  // A container moved into another hands it its nodes and their chunks,
  // which stay the moved-from container's as well, so that it can go on.
  using propagate_on_container_move_assignment = std::true_type;
  using propagate_on_container_swap = std::true_type;

  NodeArena() : chunks_(std::make_shared<NodeChunks>()) {}
  // Copied, never emptied by a move.
  NodeArena(const NodeArena&) noexcept = default;
  NodeArena& operator=(const NodeArena&) noexcept = default;
  template <typename U>
  NodeArena(const NodeArena<U>& other) noexcept : chunks_(other.chunks_) {}

  T* allocate(size_t count) {
    if (count == 1) return static_cast<T*>(chunks_->Take(sizeof(T)));
    return static_cast<T*>(::operator new(count * sizeof(T)));
  }
  void deallocate(T* object, size_t count) noexcept {
    if (count == 1 && chunks_->Give(object, sizeof(T))) return;
    ::operator delete(object);
  }

  template <typename U>
  bool operator==(const NodeArena<U>& other) const noexcept {
    return chunks_ == other.chunks_;
  }

 private:
  template <typename>
  friend class NodeArena;

  std::shared_ptr<NodeChunks> chunks_;
};

}  // namespace sim
