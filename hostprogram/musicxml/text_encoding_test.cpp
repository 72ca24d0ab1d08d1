// Guards the encodings of score files: UTF-16 in either byte order, with or
// without its byte-order mark, becomes UTF-8 and goes back to the very bytes
// it came as; bytes that are no UTF-16 are refused with their offset, and
// bytes that are no UTF-8 in a file read as UTF-8 with their line and column.
#include <gtest/gtest.h>

#include <string>

#include "hostprogram/common/ProgramError.h"
#include "hostprogram/musicxml/TextEncoding.h"

namespace hostprogram {
namespace {

using namespace std::string_literals;

struct Encoded {
  const char* what;
  std::string bytes;
  std::string text;  // UTF-8
  bool utf16;
};

// "<a>é𝄞</a>": a letter beyond ASCII and one beyond the 16-bit plane.
const Encoded kEncodings[] = {
    {"Utf8", "<a>\xC3\xA9\xF0\x9D\x84\x9E</a>", "<a>\xC3\xA9\xF0\x9D\x84\x9E</a>", false},
    {"Utf16LittleEndianMarked", "\xFF\xFE<\0a\0>\0\xE9\0\x34\xD8\x1E\xDD<\0/\0a\0>\0"s,
     "<a>\xC3\xA9\xF0\x9D\x84\x9E</a>", true},
    {"Utf16BigEndianMarked", "\xFE\xFF\0<\0a\0>\0\xE9\xD8\x34\xDD\x1E\0<\0/\0a\0>"s,
     "<a>\xC3\xA9\xF0\x9D\x84\x9E</a>", true},
    {"Utf16LittleEndianUnmarked", "<\0a\0/\0>\0"s, "<a/>", true},
    {"Utf16BigEndianUnmarked", "\0<\0a\0/\0>"s, "<a/>", true},
};

TEST(TextEncoding, Utf16BecomesUtf8AndGoesBackToItsOwnBytes) {
  for (const auto& c : kEncodings) {
    const auto encoding = TextEncoding::Of(c.bytes);
    EXPECT_EQ(encoding.IsUtf16(), c.utf16) << c.what;
    const std::string text = encoding.Decode(c.bytes, "score.musicxml");
    EXPECT_EQ(text, c.text) << c.what;
    EXPECT_EQ(encoding.Encode(text), c.bytes) << c.what;
  }
}

struct BadUtf16 {
  const char* what;
  std::string bytes;
  const char* said;
};

const BadUtf16 kBadUtf16[] = {
    {"OddLength", "\xFF\xFE<\0a"s, "score.musicxml: UTF-16 text with an odd number of bytes"},
    {"LoneHighSurrogate", "\xFF\xFE<\0\x34\xD8>\0"s,
     "score.musicxml: not valid UTF-16 at byte 4 (a lone surrogate)"},
    {"LoneLowSurrogate", "\xFF\xFE<\0\x1E\xDD"s,
     "score.musicxml: not valid UTF-16 at byte 4 (a lone surrogate)"},
    {"HighSurrogateAtTheEnd", "\xFF\xFE<\0\x34\xD8"s,
     "score.musicxml: not valid UTF-16 at byte 4 (a lone surrogate)"},
};

TEST(TextEncoding, BytesThatAreNoUtf16AreRefused) {
  for (const auto& c : kBadUtf16) {
    try {
      TextEncoding::Of(c.bytes).Decode(c.bytes, "score.musicxml");
      ADD_FAILURE() << c.what << ": decoded";
    } catch (const ProgramError& error) {
      EXPECT_STREQ(error.what(), c.said) << c.what;
    }
  }
}

struct BadUtf8 {
  const char* what;
  std::string text;
  const char* said;  // the place and the byte
};

const BadUtf8 kBadUtf8[] = {
    {"Latin1Letter", "<a>\n  <b>Sopr\xE9no</b>",
     "score.musicxml:2:10: not valid UTF-8 (the byte 0xE9)"},
    {"AfterLettersOfTwoBytes", "<a>\xC3\xA9\xC3\xA9\xFF",
     "score.musicxml:1:6: not valid UTF-8 (the byte 0xFF)"},
    {"LoneContinuation", "\x80<a/>", "score.musicxml:1:1: not valid UTF-8 (the byte 0x80)"},
    {"Overlong", "<a>\xC0\xAF</a>", "score.musicxml:1:4: not valid UTF-8 (the byte 0xC0)"},
    {"OverlongOfThree", "<a>\xE0\x80\xAF</a>",
     "score.musicxml:1:4: not valid UTF-8 (the byte 0xE0)"},
    {"Surrogate", "<a>\xED\xA0\x80</a>", "score.musicxml:1:4: not valid UTF-8 (the byte 0xED)"},
    {"BeyondTheLastCodePoint", "<a>\xF4\x90\x80\x80</a>",
     "score.musicxml:1:4: not valid UTF-8 (the byte 0xF4)"},
    {"CutShortAtTheEnd", "<a>\xF0\x9D\x84", "score.musicxml:1:4: not valid UTF-8 (the byte 0xF0)"},
    {"CutShortByALetter",
     "<a>\xE2\x82"
     "a",
     "score.musicxml:1:4: not valid UTF-8 (the byte 0xE2)"},
};

TEST(TextEncoding, TextThatIsNoUtf8IsRefusedAtItsLineAndColumn) {
  for (const auto& c : kBadUtf8) {
    try {
      TextEncoding::CheckUtf8(c.text, "score.musicxml");
      ADD_FAILURE() << c.what << ": taken";
    } catch (const ProgramError& error) {
      EXPECT_EQ(std::string(error.what()).rfind(c.said, 0), 0u) << c.what << ": " << error.what();
    }
  }
  EXPECT_NO_THROW(TextEncoding::CheckUtf8(kEncodings[0].text, "score.musicxml"));
  EXPECT_NO_THROW(TextEncoding::CheckUtf8("<a>\xEF\xBF\xBD\xF4\x8F\xBF\xBF</a>", "score.musicxml"));
}

}  // namespace
}  // namespace hostprogram
