// FCString's storage grows by a step chosen from its capacity; texts and the
// terminator survive every growth.
#include <gtest/gtest.h>

#include <string>

#include "framework/FCString.h"

namespace {

// A dropped buffer and an empty text both come back as an empty string, so tests that must tell
// them apart look at Units().
std::u16string TextOf(const FCString& s) {
  return s.Units() == nullptr ? std::u16string() : std::u16string(s.Units(), s.Length());
}

// Brings a new string (step 10) to a capacity that is a multiple of 10.
void GrowTo(FCString& s, uint64_t capacity) {
  // Asking for one less than the target lands on it: for 1010, (1009 + 10) / 10 * 10 = 1010. A
  // failed assertion below leaves only this helper, and the calling test goes on.
  if (capacity > s.Capacity()) s.EnsureCapacity(capacity - 1);
  ASSERT_EQ(s.Capacity(), capacity);
}

TEST(FCString, NewStringHoldsOnlyTheTerminator) {
  FCString s;
  EXPECT_EQ(s.Length(), 0u);
  EXPECT_EQ(s.Capacity(), 10u);
  ASSERT_NE(s.Units(), nullptr);
  EXPECT_EQ(s.Units()[0], 0);
  EXPECT_STREQ(s.NameOfClass(), "FCString");
}

TEST(FCString, SetFromBytesGrowsAndNullDropsTheBuffer) {
  FCString s;
  // Fifteen units and the terminator need 16 places, and (15 + 10) / 10 * 10 = 20.
  s.SetFromBytes("fifteen bytes!!");
  EXPECT_EQ(s.Length(), 15u);
  EXPECT_EQ(s.Capacity(), 20u);
  EXPECT_EQ(TextOf(s), u"fifteen bytes!!");
  EXPECT_EQ(s.Units()[15], 0);

  s.SetFromBytes(nullptr);
  EXPECT_EQ(s.Units(), nullptr);
  EXPECT_EQ(s.Capacity(), 0u);
  EXPECT_EQ(s.Length(), 0u);

  // With the buffer gone the capacity is 0, so this allocates afresh: (5 + 10) / 10 * 10 = 10.
  s.SetFromBytes("Error");
  EXPECT_EQ(s.Capacity(), 10u);
  EXPECT_EQ(TextOf(s), u"Error");
}

TEST(FCString, BytesAboveAsciiWidenAsLatin1) {
  FCString s;
  s.SetFromBytes("caf\xe9");
  EXPECT_EQ(TextOf(s), u"caf\u00e9");
}

struct GrowthCase {
  uint64_t capacity;
  uint64_t request;
  uint64_t expected;
};

class EnsureCapacityStep : public ::testing::TestWithParam<GrowthCase> {};

TEST_P(EnsureCapacityStep, FollowsTheCurrentCapacity) {
  FCString s;
  GrowTo(s, GetParam().capacity);
  // Setting a short text does not shrink the storage, so the capacity under test stays as GrowTo
  // left it.
  s.SetFromBytes("keep");
  s.EnsureCapacity(GetParam().request);
  EXPECT_EQ(s.Capacity(), GetParam().expected);
  EXPECT_EQ(TextOf(s), u"keep");
}

// The first two requests fit with the terminator, 9 being the largest that 10 can hold. The others
// sit at or just past a limit: 1000 still steps by 10, 1010 steps by 100 and 10010 by 1000, as in
// (1010 + 100) / 100 * 100 = 1100.
INSTANTIATE_TEST_SUITE_P(Steps, EnsureCapacityStep,
                         ::testing::Values(GrowthCase{10, 8, 10}, GrowthCase{10, 9, 10},
                                           GrowthCase{1000, 1000, 1010},
                                           GrowthCase{1010, 1010, 1100},
                                           GrowthCase{10010, 10010, 11000}));

// A grown string is still a zero-terminated text before anyone writes to it
// again, and a capacity that holds the text and its terminator is enough.
TEST(FCString, GrowthKeepsTheTerminator) {
  FCString s;
  s.SetFromBytes("keep");
  s.EnsureCapacity(500);
  ASSERT_GE(s.Capacity(), 501u);
  EXPECT_EQ(s.Units()[4], 0);
  // Built without a length, so it reads up to the terminator and depends on growth having copied
  // it.
  EXPECT_EQ(std::u16string(s.Units()), u"keep");
}

TEST(FCString, ExactlyEnoughCapacityKeepsTheBuffer) {
  FCString s;
  s.SetFromBytes("nine byte");
  const char16_t* before = s.Units();
  s.EnsureCapacity(9);
  // An equal address shows that nothing was reallocated, which the capacity alone would not prove.
  EXPECT_EQ(s.Units(), before);
  EXPECT_EQ(s.Capacity(), 10u);
  EXPECT_EQ(TextOf(s), u"nine byte");
}

TEST(FCString, CopyFromKeepsCapacityAndCopiesText) {
  FCString empty;
  FCString fresh;
  fresh.CopyFrom(empty);
  EXPECT_EQ(fresh.Capacity(), 10u);
  EXPECT_EQ(fresh.Length(), 0u);

  FCString wide;
  wide.EnsureCapacity(45);
  ASSERT_EQ(wide.Capacity(), 50u);
  // The copy empties the target first, and an empty source ends it there, with the 50 units of
  // storage kept.
  wide.CopyFrom(empty);
  EXPECT_EQ(wide.Capacity(), 50u);
  EXPECT_EQ(wide.Units()[0], 0);

  FCString source;
  source.SetFromBytes("Source Set Error");
  FCString copy;
  copy.CopyFrom(source);
  EXPECT_EQ(TextOf(copy), u"Source Set Error");
  EXPECT_EQ(copy.Units()[copy.Length()], 0);

  FCString dropped;
  dropped.SetFromBytes(nullptr);
  // A source without a buffer counts as empty, and copy loses its earlier text.
  copy.CopyFrom(dropped);
  EXPECT_EQ(copy.Length(), 0u);
}

}  // namespace
