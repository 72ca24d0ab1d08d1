// Guards the pool that entry objects come from: live blocks never overlap and
// start on a cache line, a given-back block serves the next request, blocks of
// other sizes are the global allocator's, and once the last block is back the
// pool holds no memory at all, so nothing of one command stays for the next.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "entries/EntryObjectPool.h"

namespace {

constexpr size_t kBlock = 40;

TEST(EntryObjectPool, LiveBlocksAreDistinctAndKeepTheirBytes) {
  EntryObjectPool pool(kBlock);
  std::vector<unsigned char*> blocks;
  for (int i = 0; i < 2000; ++i) {
    auto* block = static_cast<unsigned char*>(pool.Take(kBlock));
    std::memset(block, i & 0xFF, kBlock);
    blocks.push_back(block);
  }
  EXPECT_EQ(pool.Live(), 2000u);
  EXPECT_GT(pool.Slabs(), 1u);
  std::vector<unsigned char*> sorted = blocks;
  std::sort(sorted.begin(), sorted.end());
  for (size_t i = 1; i < sorted.size(); ++i) {
    EXPECT_GE(static_cast<size_t>(sorted[i] - sorted[i - 1]), kBlock);
  }
  for (size_t i = 0; i < blocks.size(); ++i) {
    EXPECT_EQ(blocks[i][0], static_cast<unsigned char>(i & 0xFF));
    EXPECT_EQ(blocks[i][kBlock - 1], static_cast<unsigned char>(i & 0xFF));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(blocks[i]) % 64, 0u) << "blocks start on a cache line";
  }
  for (unsigned char* block : blocks) pool.Give(block, kBlock);
}

TEST(EntryObjectPool, AGivenBackBlockServesTheNextRequest) {
  EntryObjectPool pool(kBlock);
  void* kept = pool.Take(kBlock);
  void* first = pool.Take(kBlock);
  pool.Give(first, kBlock);
  EXPECT_EQ(pool.Take(kBlock), first);
  pool.Give(first, kBlock);
  pool.Give(kept, kBlock);
}

TEST(EntryObjectPool, WithTheLastBlockBackItHoldsNothing) {
  EntryObjectPool pool(kBlock);
  std::vector<void*> blocks;
  for (int i = 0; i < 1500; ++i) blocks.push_back(pool.Take(kBlock));
  for (void* block : blocks) pool.Give(block, kBlock);
  EXPECT_EQ(pool.Live(), 0u);
  EXPECT_EQ(pool.Slabs(), 0u);
  void* again = pool.Take(kBlock);
  EXPECT_EQ(pool.Slabs(), 1u);
  pool.Give(again, kBlock);
  EXPECT_EQ(pool.Slabs(), 0u);
}

TEST(EntryObjectPool, OtherSizesAreTheGlobalAllocators) {
  EntryObjectPool pool(kBlock);
  void* larger = pool.Take(kBlock * 3);
  std::memset(larger, 0x5A, kBlock * 3);
  EXPECT_EQ(pool.Live(), 0u);
  EXPECT_EQ(pool.Slabs(), 0u);
  pool.Give(larger, kBlock * 3);
  pool.Give(nullptr, kBlock);
  EXPECT_EQ(pool.Live(), 0u);
}

}  // namespace
