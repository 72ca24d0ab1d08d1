// The benchmark's runs in child processes: what a child hands back arrives
// whole, however large, and a child that fails is told apart from one that
// returned nothing; values cross as bytes in order.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include "bench/ChildProcess.h"

namespace {

TEST(RunInChild, HandsBackResultsLargerThanThePipeHolds) {
  for (const size_t size : {size_t{0}, size_t{1}, size_t{1} << 16, size_t{5} << 20}) {
    const auto result = RunInChild([size] {
      std::vector<uint8_t> bytes(size);
      for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 7);
      return bytes;
    });
    ASSERT_TRUE(result.has_value()) << size;
    ASSERT_EQ(result->size(), size);
    for (size_t i = 0; i < size; ++i) ASSERT_EQ((*result)[i], static_cast<uint8_t>(i * 7)) << i;
  }
}

TEST(RunInChild, LeavesThisProcessUntouched) {
  static int counter = 0;
  const auto result = RunInChild([] {
    counter = 41;
    return std::vector<uint8_t>{static_cast<uint8_t>(counter + 1)};
  });
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(result->front(), 42);
  EXPECT_EQ(counter, 0);
}

TEST(RunInChild, GivesNothingForAChildThatDies) {
  const auto exits = RunInChild([]() -> std::vector<uint8_t> { _exit(3); });
  EXPECT_FALSE(exits.has_value());
  const auto aborts = RunInChild([]() -> std::vector<uint8_t> { std::abort(); });
  EXPECT_FALSE(aborts.has_value());
}

TEST(ChildBytes, ValuesComeBackInOrderAndNoneReadsPastTheEnd) {
  std::vector<uint8_t> bytes;
  Append(bytes, uint64_t{7});
  Append(bytes, 2.5);
  size_t at = 0;
  uint64_t first = 0;
  double second = 0;
  ASSERT_TRUE(Take(bytes, at, first));
  ASSERT_TRUE(Take(bytes, at, second));
  EXPECT_EQ(first, 7u);
  EXPECT_EQ(second, 2.5);
  uint8_t past = 0;
  EXPECT_FALSE(Take(bytes, at, past));
  EXPECT_EQ(at, bytes.size());
}

}  // namespace
