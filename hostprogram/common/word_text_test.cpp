// Guards the reading of 32-bit words, the one rule for the host version word
// on the command line and in a score file: decimal, or hex after "0x"; a
// leading zero is no octal prefix; a sign, a space, a stray character or a
// word past 32 bits is refused. And their writing as eight hex digits.
#include <gtest/gtest.h>

#include "hostprogram/common/WordText.h"

namespace hostprogram {
namespace {

TEST(WordText, ReadsDecimalAndHexWithoutOctal) {
  const struct {
    const char* text;
    uint32_t word;
  } cases[] = {
      {"0", 0},
      {"010", 10},
      {"0010", 10},
      {"09", 9},
      {"12", 12},
      {"4294967295", 0xFFFFFFFF},
      {"0x10", 16},
      {"0X1f", 31},
      {"0x19000000", 0x19000000},
      {"0xFFFFFFFF", 0xFFFFFFFF},
      {"0x000000001", 1},
  };
  for (const auto& c : cases) EXPECT_EQ(WordText::Read(c.text), c.word) << c.text;
}

TEST(WordText, RefusesEverythingElse) {
  for (const char* text : {"", "0x", "x10", "-1", "+1", " 1", "1 ", "1.0", "1e3", "0x1G", "12a",
                           "0x-1", "0o7", "4294967296", "0x100000000", "99999999999999999999"}) {
    EXPECT_EQ(WordText::Read(text), std::nullopt) << '"' << text << '"';
  }
}

TEST(WordText, WritesEightHexDigits) {
  EXPECT_EQ(WordText::Hex(0), "0x00000000");
  EXPECT_EQ(WordText::Hex(0x10001), "0x00010001");
  EXPECT_EQ(WordText::Hex(0xFFFFFFFF), "0xFFFFFFFF");
}

}  // namespace
}  // namespace hostprogram
