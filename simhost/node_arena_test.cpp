// Guards the allocator of the document's cell map: nodes made one after
// another lie side by side, freed nodes serve again, maps copied, moved and
// assigned keep every element and free nothing twice (the sanitizer build
// checks the memory), a map moved into another hands over its nodes and
// goes on, and requests of another size or count go to the heap.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "simhost/NodeArena.h"

namespace sim {
namespace {

using ArenaMap =
    std::map<int, std::string, std::less<int>, NodeArena<std::pair<const int, std::string>>>;

ArenaMap Filled(int count) {
  ArenaMap map;
  for (int i = 0; i < count; ++i) map.emplace(i, "value " + std::to_string(i));
  return map;
}

void ExpectFilled(const ArenaMap& map, int count) {
  ASSERT_EQ(map.size(), static_cast<size_t>(count));
  int expected = 0;
  for (const auto& [key, value] : map) {
    EXPECT_EQ(key, expected);
    EXPECT_EQ(value, "value " + std::to_string(expected));
    ++expected;
  }
}

TEST(NodeArena, NodesMadeOneAfterAnotherLieSideBySide) {
  const ArenaMap map = Filled(100);
  std::vector<uintptr_t> places;
  for (const auto& element : map) places.push_back(reinterpret_cast<uintptr_t>(&element));
  const uintptr_t step = places[1] - places[0];
  EXPECT_GT(step, sizeof(std::pair<const int, std::string>) - 1);
  EXPECT_LT(step, 2 * sizeof(std::pair<const int, std::string>) + 64);
  for (size_t i = 1; i < places.size(); ++i) EXPECT_EQ(places[i] - places[i - 1], step) << i;
}

TEST(NodeArena, AFreedNodeServesTheNextOne) {
  ArenaMap map = Filled(10);
  const auto* fifth = &*map.find(5);
  map.erase(5);
  map.emplace(50, "again");
  EXPECT_EQ(&*map.find(50), fifth);
}

TEST(NodeArena, CopiesMovesAndAssignmentsKeepEveryElement) {
  constexpr int kCount = 9000;  // more than one chunk
  const ArenaMap original = Filled(kCount);
  ArenaMap copy(original);
  ExpectFilled(copy, kCount);
  ArenaMap moved(std::move(copy));
  ExpectFilled(moved, kCount);
  ArenaMap assigned = Filled(3);
  assigned = original;  // another allocator's chunks: element by element
  ExpectFilled(assigned, kCount);
  ArenaMap moveAssigned = Filled(5);
  const auto* first = &*moved.begin();
  moveAssigned = std::move(moved);  // takes the nodes as they are
  ExpectFilled(moveAssigned, kCount);
  EXPECT_EQ(&*moveAssigned.begin(), first);
  moved = Filled(7);  // a moved-from map goes on
  ExpectFilled(moved, 7);
  moved.emplace(7, "value 7");
  ExpectFilled(moved, 8);
  assigned.clear();
  ExpectFilled(original, kCount);
}

TEST(NodeArena, OtherSizesAndCountsGoToTheHeap) {
  NodeArena<std::pair<const int, std::string>> arena;
  auto* node = arena.allocate(1);
  NodeArena<double> other(arena);
  double* several = other.allocate(3);
  double* one = other.allocate(1);  // another size than the chunks'
  several[2] = 1.5;
  *one = 2.5;
  EXPECT_EQ(several[2] + *one, 4.0);
  other.deallocate(one, 1);
  other.deallocate(several, 3);
  arena.deallocate(node, 1);
  EXPECT_TRUE(arena == other);
  EXPECT_FALSE(arena == NodeArena<double>());
}

}  // namespace
}  // namespace sim
