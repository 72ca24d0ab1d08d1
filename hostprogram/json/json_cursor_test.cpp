// Guards the program's own reading of JSON texts against taking what the
// grammar forbids, or refusing what it allows: over a table of texts, the
// cursor accepts exactly those that the JSON library accepts (strings with
// their escapes, surrogate pairs and UTF-8; numbers; literals; nesting;
// what may follow the value), and reads strings and numbers as the library
// does.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "hostprogram/json/JsonCursor.h"

namespace hostprogram {
namespace {

bool CursorAccepts(std::string_view text) {
  try {
    JsonCursor cursor(text);
    cursor.Skip();
    cursor.End();
    return true;
  } catch (const JsonCursor::Malformed&) {
    return false;
  }
}

TEST(JsonCursor, AcceptsExactlyWhatTheGrammarAllows) {
  const std::string_view texts[] = {
      "",
      " ",
      "{}",
      "[]",
      " {\n\t\"a\" : [ 1 , 2 ] }\r\n",
      "{\"a\":1,}",
      "[1,]",
      "[,1]",
      "{,}",
      "{\"a\" 1}",
      "{\"a\":}",
      "{1:2}",
      "[1 2]",
      "{\"a\":1}}",
      "[[[[[]]]]]",
      "[[[[[]]]]",
      "\"text\"",
      "\"unclosed",
      "\"tab\tinside\"",
      "\"line\nbreak\"",
      "\"\\u0041\\n\\\\\\\"\\/\"",
      "\"\\x41\"",
      "\"\\u12\"",
      "\"\\uD834\\uDD1E\"",
      "\"\\uD834\"",
      "\"\\uDD1E\"",
      "\"\\uD834\\u0041\"",
      "\"caf\xc3\xa9\"",
      "\"\xc3\"",
      "\"\xc0\xaf\"",
      "\"\xe0\x80\xaf\"",
      "\"\xed\xa0\x80\"",
      "\"\xf4\x90\x80\x80\"",
      "\"\xf0\x9f\x8e\xb5\"",
      "\"\xff\"",
      "\"\x80\"",
      "0",
      "-0",
      "01",
      "-",
      "1.",
      ".5",
      "1.5",
      "1e5",
      "1E+5",
      "1e-5",
      "1e",
      "+1",
      "-1.25e-3",
      "123456789012345678901234567890",
      "1e400",
      "-1e400",
      "1e-400",
      "true",
      "false",
      "null",
      "tru",
      "nul",
      "True",
      "truex",
      "[true,false,null]",
      "{} x",
      "{} {}",
      "\xef\xbb\xbf{}",
      // Indentation after line breaks, as a written score has it, of every
      // length around eight spaces, with tabs and returns among the spaces.
      "[\n       1,\n        2,\n         3,\n                4,\n                 5\n]",
      "{\n        \"a\": [\n          1\n        ],\n\t        \"b\": 2\r\n        }",
      "[1,\n        \n        2]",
      "[1,\n       x]",
      "[1,\n        x]",
      "[1,\n        ,2]",
  };
  for (const auto text : texts) {
    EXPECT_EQ(CursorAccepts(text), nlohmann::json::accept(text)) << '"' << text << '"';
  }
}

TEST(JsonCursor, ReadsStringsAndNumbersAsTheLibraryDoes) {
  const std::string_view texts[] = {
      R"(["plain", "\u00e9\u20ac\ud834\udd1e", "\"\\\/\b\f\n\r\t", "caf\u00e9 ok"])",
      "[\"Fl\xc3\xb6te\", \"\"]",
  };
  for (const auto text : texts) {
    const auto expected = nlohmann::json::parse(text);
    JsonCursor cursor(text);
    cursor.EnterArray();
    for (size_t i = 0; cursor.Item(); ++i) {
      EXPECT_EQ(cursor.TakeString(), expected.at(i).get<std::string>()) << text << " " << i;
    }
  }
  const struct {
    std::string_view text;
    std::optional<int64_t> integer;
    double value;
  } numbers[] = {
      {"0", 0, 0},
      {"-7", -7, -7},
      {"9223372036854775807", INT64_MAX, 9223372036854775807.0},
      {"9223372036854775808", std::nullopt, 9223372036854775808.0},
      {"1.0", std::nullopt, 1.0},
      {"2e3", std::nullopt, 2000},
      {"-0.5", std::nullopt, -0.5},
  };
  for (const auto& number : numbers) {
    JsonCursor cursor(number.text);
    const JsonCursor::Number read = cursor.TakeNumber();
    EXPECT_EQ(read.integer, number.integer) << number.text;
    EXPECT_EQ(read.value, number.value) << number.text;
  }
}

}  // namespace
}  // namespace hostprogram
