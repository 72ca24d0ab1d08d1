#include "hostprogram/json/JsonCursor.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "simhost/Utf8.h"

namespace hostprogram {

using sim::AppendUtf8;

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

JsonCursor::JsonCursor(std::string_view text) : text_(text) {
  // Offsets still count from the start of the text, the mark included.
  if (text_.substr(0, kByteOrderMark.size()) == kByteOrderMark) at_ = kByteOrderMark.size();
}

JsonCursor::Kind JsonCursor::Literal() const {
  switch (Peek()) {
    case 't':
      return Kind::True;
    case 'f':
      return Kind::False;
    case 'n':
      return Kind::Null;
    default:
      // The end of the text lands here too, as Peek then gives a null character.
      Fail();
  }
}

std::string JsonCursor::TakeString() { return std::string(TakeStringView()); }

// Integers are read exactly; every other number as the nearest floating
// value. A number beyond every floating value is malformed.
JsonCursor::Number JsonCursor::OtherNumber(size_t start, std::string_view text) const {
  Number number;
  int64_t integer = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), integer);
  // The whole text must be consumed: "1.5" stops at the point and "1e3" at the e, so both go on as
  // floating values, as does an integer too large for 64 bits.
  if (error == std::errc() && end == text.data() + text.size()) {
    number.integer = integer;
    number.value = static_cast<double>(integer);
    return number;
  }
  // The copy supplies the terminating null that strtod needs and a view lacks.
  number.value = std::strtod(std::string(text).c_str(), nullptr);
  // The cursor is already past the number, so its start is passed explicitly; 1e999 becomes
  // infinity and ends here.
  if (!std::isfinite(number.value)) throw Malformed{start};
  return number;
}

bool JsonCursor::TakeBool() {
  // The first letter just chooses the word to expect; ReadLiteral checks it in full.
  const bool value = Peek() == 't';
  ReadLiteral(value ? "true" : "false");
  return value;
}

void JsonCursor::TakeNull() { ReadLiteral("null"); }

// Nested containers are walked with a stack of them, not by calling itself,
// so that any depth of nesting is read.
void JsonCursor::Skip() {
  std::vector<bool> objects;  // each container entered and not yet left: an object?
  // A plain value leaves the stack empty and ends the loop after one pass. In [1,{}] the second
  // Item stops at the object, whose Member answers false at once and pops it; the next Item then
  // closes the array.
  do {
    switch (Next()) {
      case Kind::Object:
        EnterObject();
        objects.push_back(true);
        break;
      case Kind::Array:
        EnterArray();
        objects.push_back(false);
        break;
      case Kind::String:
        ReadString();
        break;
      case Kind::Number:
        TakeNumber();
        break;
      case Kind::True:
      case Kind::False:
        TakeBool();
        break;
      case Kind::Null:
        TakeNull();
        break;
    }
    // Leave every container that ends here, up to the next value inside.
    while (!objects.empty() && !(objects.back() ? Member() : Item())) objects.pop_back();
  } while (!objects.empty());
}

void JsonCursor::End() {
  SkipSpace();
  if (at_ != text_.size()) Fail();
}

// Runs of plain characters and well-formed UTF-8 stand in the text as the
// string holds them; only an escape makes a decoded copy.
std::string_view JsonCursor::ReadRest(size_t start) {
  size_t run = start;  // where the text not yet copied starts, once copying
  lastEscaped_ = false;
  for (;;) {
    at_ = RunEnd(kPlain, at_);
    if (at_ >= text_.size()) Fail();
    const auto c = static_cast<unsigned char>(text_[at_]);
    if (c == '"') break;
    if (c == '\\') {
      // Clearing waits for the first escape, so a string without one leaves an earlier decoded
      // view intact.
      if (!lastEscaped_) decoded_.clear();
      lastEscaped_ = true;
      // The plain run before the backslash is copied first, to keep the order; the next run starts
      // after the escape.
      decoded_.append(text_.data() + run, at_ - run);
      ReadEscape();
      run = at_;
    } else if (c < 0x20) {
      Fail();
    } else {
      ReadUtf8();
    }
  }
  const size_t end = at_++;
  if (!lastEscaped_) return text_.substr(start, end - start);
  decoded_.append(text_.data() + run, end - run);
  return decoded_;
}

void JsonCursor::ReadEscape() {
  ++at_;
  const char c = Peek();
  // The two strings pair up by index: n, at index 5, gives the line feed at index 5.
  const char* const simple = "\"\\/bfnrt";
  const char* const meant = "\"\\/\b\f\n\r\t";
  for (int i = 0; simple[i] != '\0'; ++i) {
    if (c != simple[i]) continue;
    ++at_;
    decoded_ += meant[i];
    return;
  }
  if (c != 'u') Fail();
  ++at_;
  uint32_t code = ReadHex4();
  // A low surrogate is valid only as the second half of a pair.
  if (code >= 0xDC00 && code <= 0xDFFF) Fail();
  if (code >= 0xD800 && code <= 0xDBFF) {
    if (Peek() != '\\') Fail();
    ++at_;
    if (Peek() != 'u') Fail();
    ++at_;
    const uint32_t low = ReadHex4();
    if (low < 0xDC00 || low > 0xDFFF) Fail();
    // Each half carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200, which is U+1F600.
    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
  }
  AppendUtf8(decoded_, code);
}

uint32_t JsonCursor::ReadHex4() {
  uint32_t code = 0;
  for (int i = 0; i < 4; ++i) {
    const char c = Peek();
    uint32_t digit = 0;
    if (IsDigit(c)) {
      digit = static_cast<uint32_t>(c - '0');
    } else if (c >= 'a' && c <= 'f') {
      digit = static_cast<uint32_t>(c - 'a' + 10);
    } else if (c >= 'A' && c <= 'F') {
      digit = static_cast<uint32_t>(c - 'A' + 10);
    } else {
      Fail();
    }
    code = code * 16 + digit;
    ++at_;
  }
  return code;
}

// One character of two to four bytes, well formed: no overlong form, no
// surrogate, nothing past U+10FFFF.
void JsonCursor::ReadUtf8() {
  const auto lead = static_cast<unsigned char>(text_[at_]);
  size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    // A smaller second byte would encode a character below U+0800, which fits two bytes; after
    // 0xED, one above 0x9F would give a surrogate.
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    // The same for four bytes: the limits keep the character between U+10000 and U+10FFFF.
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    Fail();
  }
  ++at_;
  for (size_t i = 1; i < length; ++i) {
    const auto c = static_cast<unsigned char>(Peek());
    if (at_ >= text_.size() || c < (i == 1 ? low : 0x80) || c > (i == 1 ? high : 0xBF)) Fail();
    ++at_;
  }
}

void JsonCursor::ReadFraction() {
  if (Peek() == '.') {
    ++at_;
    // At least one digit must follow the point, and likewise the exponent's letter or sign: "1."
    // and "2e+" fail.
    if (!IsDigit(Peek())) Fail();
    at_ = RunEnd(kDigit, at_);
  }
  if (Peek() == 'e' || Peek() == 'E') {
    ++at_;
    if (Peek() == '+' || Peek() == '-') ++at_;
    if (!IsDigit(Peek())) Fail();
    at_ = RunEnd(kDigit, at_);
  }
}

void JsonCursor::ReadLiteral(std::string_view word) {
  // A word cut short by the end of the text compares unequal; the failure is reported at the
  // word's first byte.
  if (text_.substr(at_, word.size()) != word) Fail();
  at_ += word.size();
}

}  // namespace hostprogram
