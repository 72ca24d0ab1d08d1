/*
 * Tells a score's encoding from its first bytes, decodes UTF-16 to UTF-8 and encodes it back, and
 * finds the first byte that breaks UTF-8. Decode and Encode both go by the form and mark that Of
 * found, so the same value has to serve both for a file to keep its byte order and mark. Decode
 * passes UTF-8 bytes through unchecked; CheckUtf8 is the separate step that refuses bad ones.
 */
#include "hostprogram/musicxml/TextEncoding.h"

#include <algorithm>
#include <cstdio>

#include "hostprogram/common/ProgramError.h"
#include "simhost/Utf8.h"

namespace hostprogram {

using sim::AppendUtf8;

namespace {

// High surrogates run from D800 to DBFF and low ones from DC00 to DFFF; kSurrogateEnd is the first
// value past both.
constexpr char32_t kSurrogateFirst = 0xD800;
constexpr char32_t kLowSurrogateFirst = 0xDC00;
constexpr char32_t kSurrogateEnd = 0xE000;

bool StartsWith(std::string_view bytes, std::string_view start) {
  return bytes.substr(0, start.size()) == start;
}

// The code point of the UTF-8 sequence at text[at], and moves at past it.
// The text is valid UTF-8: decoded from UTF-16, or edited with valid text.
char32_t NextUtf8(std::string_view text, size_t& at) {
  const auto lead = static_cast<unsigned char>(text[at++]);
  const int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  // The mask keeps the lead byte's payload: five bits with one byte to follow, four with two,
  // three with three. E2 82 AC starts as 2, becomes 82 and then 20AC, the euro sign.
  char32_t code = more == 0 ? lead : lead & (0x3F >> more);
  for (int i = 0; i < more && at < text.size(); ++i) {
    code = (code << 6) | (static_cast<unsigned char>(text[at++]) & 0x3F);
  }
  return code;
}

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the UTF-8 sequence at text[at], 0 when it is not valid: a
// lead byte of a shortest form, then its continuation bytes, no surrogate
// and nothing past U+10FFFF.
size_t SequenceLength(std::string_view text, size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) return 1;
  // C0 and C1 are no lead bytes here, because they could only begin a two-byte form of a character
  // that fits in one.
  const size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                        : lead >= 0xE0 && lead <= 0xEF ? 3
                        : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                       : 0;
  if (length == 0 || at + length > text.size()) return 0;
  const auto second = static_cast<unsigned char>(text[at + 1]);
  // Four lead bytes narrow the range of the second byte: E0 and F0 raise its lower bound to shut
  // out overlong forms, ED lowers the upper one to shut out surrogates, and F4 to stop at
  // U+10FFFF.
  const unsigned char lowest = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
  const unsigned char highest = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
  if (second < lowest || second > highest) return 0;
  for (size_t i = 2; i < length; ++i) {
    if (!IsContinuation(static_cast<unsigned char>(text[at + i]))) return 0;
  }
  return length;
}

// The offset of the first byte of text that starts no valid UTF-8 sequence,
// the text's size when there is none.
size_t FirstInvalid(std::string_view text) {
  size_t at = 0;
  while (at < text.size()) {
    const size_t length = SequenceLength(text, at);
    if (length == 0) return at;
    at += length;
  }
  return at;
}

}  // namespace

TextEncoding TextEncoding::Of(std::string_view bytes) {
  if (StartsWith(bytes, "\xFF\xFE")) return {Form::Utf16LittleEndian, true};
  if (StartsWith(bytes, "\xFE\xFF")) return {Form::Utf16BigEndian, true};
  // The length is given because a plain literal would end at its zero byte, leaving "<" alone,
  // which UTF-8 scores start with too.
  if (StartsWith(bytes, std::string_view("<\0", 2))) return {Form::Utf16LittleEndian, false};
  if (StartsWith(bytes, std::string_view("\0<", 2))) return {Form::Utf16BigEndian, false};
  return {Form::Utf8, false};
}

std::string TextEncoding::Decode(std::string_view bytes, const std::string& fileName) const {
  if (!IsUtf16()) return std::string(bytes);
  if (bytes.size() % 2 != 0) {
    throw ProgramError(fileName, "UTF-16 text with an odd number of bytes");
  }
  std::string text;
  text.reserve(bytes.size() / 2);
  for (size_t at = marked_ ? 2 : 0; at < bytes.size(); at += 2) {
    char32_t code = UnitAt(bytes, at);
    const bool high = code >= kSurrogateFirst && code < kLowSurrogateFirst;
    const bool low = code >= kLowSurrogateFirst && code < kSurrogateEnd;
    // A missing next unit reads as 0, which is no low surrogate, so a high surrogate at the very
    // end is refused as well.
    const char32_t next = at + 2 < bytes.size() ? UnitAt(bytes, at + 2) : 0;
    if (low || (high && !(next >= kLowSurrogateFirst && next < kSurrogateEnd))) {
      throw ProgramError(fileName,
                         "not valid UTF-16 at byte " + std::to_string(at) + " (a lone surrogate)");
    }
    if (high) {
      // D834 DD1E gives 10000 + (34 << 10) + 11E = 1D11E, all in hex. The extra step past the low
      // surrogate keeps the loop from meeting it as a lone one.
      code = 0x10000 + ((code - kSurrogateFirst) << 10) + (next - kLowSurrogateFirst);
      at += 2;
    }
    AppendUtf8(text, code);
  }
  return text;
}

std::string TextEncoding::Encode(std::string_view text) const {
  if (!IsUtf16()) return std::string(text);
  std::string bytes;
  // No UTF-8 byte yields more than one two-byte unit, and the last two bytes are for the mark.
  bytes.reserve(text.size() * 2 + 2);
  if (marked_) AppendUnit(bytes, 0xFEFF);
  for (size_t at = 0; at < text.size();) {
    const char32_t code = NextUtf8(text, at);
    if (code >= 0x10000) {
      // The reverse of Decode's sum: 1D11E less 10000 is D11E, whose upper bits 34 and lower ten
      // bits 11E give D834 DD1E again.
      AppendUnit(bytes, static_cast<char16_t>(kSurrogateFirst + ((code - 0x10000) >> 10)));
      AppendUnit(bytes, static_cast<char16_t>(kLowSurrogateFirst + ((code - 0x10000) & 0x3FF)));
    } else {
      AppendUnit(bytes, static_cast<char16_t>(code));
    }
  }
  return bytes;
}

void TextEncoding::CheckUtf8(std::string_view text, const std::string& fileName) {
  const size_t at = FirstInvalid(text);
  if (at == text.size()) return;
  const std::string_view before = text.substr(0, at);
  const size_t lastLineEnd = before.rfind('\n');
  const std::string_view lineStart =
      lastLineEnd == std::string_view::npos ? before : before.substr(lastLineEnd + 1);
  const auto line = 1 + std::count(before.begin(), before.end(), '\n');
  // Continuation bytes are skipped so that a character counts once: after a two-byte letter at the
  // start of a line, a bad byte stands in column 2.
  const auto column = 1 + std::count_if(lineStart.begin(), lineStart.end(), [](char c) {
                        return !IsContinuation(static_cast<unsigned char>(c));
                      });
  char byte[8];
  std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned char>(text[at]));
  throw ProgramError(fileName + ":" + std::to_string(line) + ":" + std::to_string(column),
                     std::string("not valid UTF-8 (the byte ") + byte +
                         "): a score file's text is read as UTF-8 unless it is "
                         "UTF-16; save the file as UTF-8");
}

char16_t TextEncoding::UnitAt(std::string_view bytes, size_t offset) const {
  const auto first = static_cast<unsigned char>(bytes[offset]);
  const auto second = static_cast<unsigned char>(bytes[offset + 1]);
  return form_ == Form::Utf16LittleEndian ? static_cast<char16_t>(first | (second << 8))
                                          : static_cast<char16_t>((first << 8) | second);
}

void TextEncoding::AppendUnit(std::string& bytes, char16_t unit) const {
  const auto high = static_cast<char>(unit >> 8);
  const auto low = static_cast<char>(unit & 0xFF);
  if (form_ == Form::Utf16LittleEndian) {
    bytes += low;
    bytes += high;
  } else {
    bytes += high;
    bytes += low;
  }
}

}  // namespace hostprogram
