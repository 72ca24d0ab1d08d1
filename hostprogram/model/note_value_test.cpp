// Guards the note values of lengths: which lengths one value with up to two
// dots writes, how a musician names it, and the tied notes along a meter's
// beats for the lengths no one value writes.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "hostprogram/model/NoteValue.h"

namespace hostprogram {
namespace {

// The length is counted in units of which divisions make a quarter: 3 at 2 is one and a half
// quarters, a dotted quarter.
struct ValueCase {
  int64_t length;
  int64_t divisions;
  std::optional<std::string> words;  // none: no single value
};

TEST(NoteValue, LengthsWithOneValueAndTheirNames) {
  // Only the ratio matters, so 512 at 1024 is an eighth just as 1 at 2 is. 15 at 8 has no value
  // because it would take a third dot.
  const ValueCase cases[] = {
      {4, 1, "a whole note"},
      {2, 1, "a half note"},
      {1, 1, "a quarter"},
      {1, 2, "an eighth"},
      {3, 2, "a dotted quarter"},
      {7, 4, "a double-dotted quarter"},
      {6, 2, "a dotted half note"},
      {1, 4, "a sixteenth"},
      {1, 8, "a 32nd"},
      {3, 8, "a dotted sixteenth"},
      {8, 1, "a breve"},
      {5, 2, std::nullopt},
      {15, 8, std::nullopt},
      {1, 3, std::nullopt},
      {0, 1, std::nullopt},
      {512, 1024, "an eighth"},
      {3072, 1024, "a dotted half note"},
  };
  for (const auto& c : cases) {
    const auto value = NoteValue::Of(c.length, c.divisions);
    EXPECT_EQ(value ? std::optional(value->Words()) : std::nullopt, c.words)
        << c.length << "/" << c.divisions;
  }
}

// Position and length are both in divisions, the position counted from the start of the measure.
struct PiecesCase {
  const char* what;
  int64_t position;
  int64_t length;
  int64_t divisions;
  const char* beats;
  int beatType;
  std::optional<std::vector<int64_t>> pieces;
};

class TiedPieces : public ::testing::TestWithParam<PiecesCase> {};

TEST_P(TiedPieces, FollowTheBeats) {
  const auto& c = GetParam();
  EXPECT_EQ(NoteValue::TiedPieces(c.position, c.length, c.divisions, c.beats, c.beatType),
            c.pieces);
}

// With 2 divisions to a quarter, an eighth is 1. In 7/8 grouped 3+2+2, the last two groups join
// into one half note, giving 3 and 4. From position 1, a length of 5 runs to the group boundary at
// 5, then 1 more. At 1 division an eighth is half a unit, so 5/8 gives no pieces.
const PiecesCase kPieces[] = {
    {"FiveEightAsThreeAndTwo", 0, 5, 2, "5", 8, std::vector<int64_t>{3, 2}},
    {"FiveEightGivenAsTwoAndThree", 0, 5, 2, "2+3", 8, std::vector<int64_t>{2, 3}},
    {"SevenEightAsThreeTwoTwo", 0, 7, 2, "7", 8, std::vector<int64_t>{3, 4}},
    {"NineEightByThrees", 0, 9, 2, "9", 8, std::vector<int64_t>{6, 3}},
    {"FiveFourAsThreeAndTwo", 0, 5, 1, "5", 4, std::vector<int64_t>{3, 2}},
    {"FromTheMiddleOfAGroup", 1, 5, 2, "7", 8, std::vector<int64_t>{4, 1}},
    {"BeatsTheDivisionsCannotWrite", 0, 5, 1, "5", 8, std::nullopt},
    {"AnAdditiveMeterWithANonsenseGroup", 0, 5, 1, "x+2", 4, std::vector<int64_t>{4, 1}},
};

INSTANTIATE_TEST_SUITE_P(Meters, TiedPieces, ::testing::ValuesIn(kPieces),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace hostprogram
