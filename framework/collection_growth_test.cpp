// The collection owns its items, grows by a step chosen from its count, and
// visits items in order, skipping empty positions.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "framework/FCCollection.h"

namespace {

// Constructions less destructions of Item, shared by the tests. A test that expects an exact
// number relies on earlier collections having deleted their items.
int liveItems = 0;

class Item : public __FCBase {
 public:
  explicit Item(int value) : value(value) { ++liveItems; }
  ~Item() override { --liveItems; }
  int value;
};

TEST(FCCollection, AppendingOneByOneFollowsTheGrowthSteps) {
  __FCCollection c;
  EXPECT_EQ(c.Capacity(), 0);
  std::vector<int32_t> capacities;
  for (int i = 0; i < 12000; ++i) {
    const int32_t before = c.Capacity();
    // Null items are enough, since growth depends on the count alone. The step changes once the
    // count has passed a limit: at count 100 it is still 10, giving 110, and at 110 it is 50,
    // giving 150.
    c.Add(nullptr);
    if (c.Capacity() != before) capacities.push_back(c.Capacity());
  }
  const std::vector<int32_t> expectedStart = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 150};
  ASSERT_GE(capacities.size(), expectedStart.size());
  EXPECT_EQ(std::vector<int32_t>(capacities.begin(), capacities.begin() + 12), expectedStart);
  auto has = [&](int32_t v) {
    return std::find(capacities.begin(), capacities.end(), v) != capacities.end();
  };
  EXPECT_TRUE(has(1000));
  EXPECT_TRUE(has(1050));
  EXPECT_TRUE(has(1100));
  // At count 1000 the step is still 50, giving 1050; at 1050 it is 100, and (1051 + 100) / 100 *
  // 100 = 1100. The next capacity is 1200, so 1150 is skipped.
  EXPECT_FALSE(has(1150));
  EXPECT_TRUE(has(10000));
  EXPECT_TRUE(has(10100));
  EXPECT_TRUE(has(11000));
  EXPECT_TRUE(has(12000));
}

TEST(FCCollection, MakeRoomZeroNeverReallocates) {
  __FCCollection c;
  // Room for 0 + 0 positions is already there, so Grow is not called; a call would have allocated
  // 10.
  c.MakeRoom(0);
  EXPECT_EQ(c.Capacity(), 0);
  c.Add(new Item(1));
  c.MakeRoom(0);
  EXPECT_EQ(c.Capacity(), 10);
}

// The inner block ends the collection's life before the last check, so that check covers the
// destructor as well. The null takes up a position but adds nothing to liveItems.
TEST(FCCollection, DeleteAllDeletesItemsKeepsTheArray) {
  {
    __FCCollection c;
    c.Add(new Item(1));
    c.Add(nullptr);
    c.Add(new Item(3));
    EXPECT_EQ(liveItems, 2);
    c.DeleteAll();
    EXPECT_EQ(liveItems, 0);
    EXPECT_EQ(c.Count(), 0);
    EXPECT_EQ(c.Capacity(), 10);
    for (int i = 0; i < 10; ++i) c.Add(new Item(i));
    EXPECT_EQ(c.Capacity(), 10);
  }
  EXPECT_EQ(liveItems, 0);
}

TEST(FCCollection, ItemAtOutsideTheRangeIsNull) {
  __FCCollection c;
  EXPECT_EQ(c.ItemAt(0), nullptr);
  c.Add(new Item(7));
  EXPECT_EQ(c.ItemAt(-1), nullptr);
  // The limit is the count, 1, and not the capacity, which is 10 by now.
  EXPECT_EQ(c.ItemAt(1), nullptr);
  EXPECT_EQ(static_cast<Item*>(c.ItemAt(0))->value, 7);
}

class StopAtThird : public __FCItemHandler {
 public:
  // Returns true for calls 1 and 2 and false from the third on; calls is not reset between walks.
  bool Visit(__FCBase*) override { return ++calls < 3; }
  bool VisitIndexed(__FCBase*, int32_t index) override {
    indices.push_back(index);
    return true;
  }
  // The cast holds only for collections filled with Item objects.
  bool Matches(__FCBase* item) override { return static_cast<Item*>(item)->value == wanted; }
  int calls = 0;
  int wanted = -1;
  std::vector<int32_t> indices;
};

TEST(FCCollection, VisitingSkipsEmptyPositionsAndStopsWhenTold) {
  __FCCollection c;
  c.Add(new Item(0));
  c.Add(nullptr);
  c.Add(new Item(2));
  c.Add(new Item(3));
  c.Add(new Item(4));
  StopAtThird handler;
  // The walk reaches values 0, 2 and 3. The third call returns false, so three calls give a result
  // of 2.
  EXPECT_EQ(c.VisitAll(handler), 2);
  EXPECT_EQ(handler.calls, 3);
  EXPECT_EQ(c.VisitAllIndexed(handler), 4);
  // Positions are those in the array, so the null at 1 leaves a gap instead of shifting the later
  // ones.
  EXPECT_EQ(handler.indices, (std::vector<int32_t>{0, 2, 3, 4}));
  EXPECT_EQ(c.FindMatch(handler), nullptr);
  handler.wanted = 3;
  EXPECT_EQ(c.FindMatch(handler), c.ItemAt(3));
}

// A collection with room for three items inside its own object.
class SmallCollection : public __FCCollection {
 public:
  // The body runs after room has been set to nulls, so the collection receives initialized
  // positions.
  SmallCollection() { UseInlineRoom(room, 3); }

 private:
  __FCBase* room[3] = {};
};

TEST(FCCollection, InlineRoomHoldsTheFirstItemsThenGrowsOutOfItKeepingThem) {
  {
    SmallCollection c;
    EXPECT_EQ(c.Capacity(), 3);
    for (int i = 0; i < 3; ++i) c.Add(new Item(i));
    EXPECT_EQ(c.Capacity(), 3);
    c.Add(new Item(3));
    // The fourth item does not fit in 3, and (4 + 10) / 10 * 10 = 10. This array is the
    // collection's own.
    EXPECT_EQ(c.Capacity(), 10);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(static_cast<Item*>(c.ItemAt(i))->value, i);
    c.DeleteFrom(1);
    EXPECT_EQ(c.Count(), 1);
    EXPECT_EQ(liveItems, 1);
  }
  EXPECT_EQ(liveItems, 0);
}

}  // namespace
