// Guards the line and column of a parse error's place, which the reader
// computes from the byte count the parser gives: lines counted from 1 by line
// breaks, columns from 1 within the line, the end of the text just after its
// last byte.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "hostprogram/json/TextPosition.h"

namespace hostprogram {
namespace {

TEST(ParseErrorPlace, CountsLinesAndColumnsFromOne) {
  struct Case {
    std::string_view text;
    size_t offset;
    TextPosition expected;
  };
  const Case cases[] = {
      {"", 0, {1, 1}},         {"abc", 0, {1, 1}},    {"abc", 2, {1, 3}},   {"abc", 3, {1, 4}},
      {"abc", 99, {1, 4}},     {"a\nbc", 1, {1, 2}},  {"a\nbc", 2, {2, 1}}, {"a\nbc", 3, {2, 2}},
      {"a\n\n\nb", 4, {4, 1}}, {"a\r\nb", 3, {2, 1}}, {"ab\n", 3, {2, 1}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TextPosition::At(c.text, c.offset), c.expected)
        << "offset " << c.offset << " in \"" << c.text << "\"";
  }
}

// The parser's own message names the same place as the one computed from
// its byte count.
TEST(ParseErrorPlace, AgreesWithTheParsersOwnLineAndColumn) {
  const std::string_view texts[] = {
      "",
      "{\n  \"a\": 1,\n  \"b\": [}\n",
      "{\"a\": 1\n \"b\": 2}",
      "{\n\n\n   \"a\": tru }",
      "[1, 2,\r\n 3,, 4]",
      "{\"a\": \"\xff\"}",
  };
  for (const auto text : texts) {
    try {
      const auto parsed = nlohmann::json::parse(text);
      ADD_FAILURE() << "parsed: " << parsed.dump();
    } catch (const nlohmann::json::parse_error& error) {
      const std::string place = TextPosition::At(text, error.byte - 1).ToString();
      EXPECT_NE(std::string(error.what()).find("at " + place + ":"), std::string::npos)
          << place << " / " << error.what();
    }
  }
}

TEST(ParseErrorPlace, ReadsAsLineAndColumn) {
  EXPECT_EQ((TextPosition{3, 14}).ToString(), "line 3, column 14");
}

}  // namespace
}  // namespace hostprogram
