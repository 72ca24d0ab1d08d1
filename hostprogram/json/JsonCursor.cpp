#include "hostprogram/json/JsonCursor.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace hostprogram {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

void AppendUtf8(std::string& out, uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Whole numbers of up to this many digits always fit 64 signed bits.
constexpr size_t kShortDigits = 18;

// A whole number of a few digits, as nearly every number of a score is,
// read without a library call; none for every other number.
std::optional<int64_t> ShortInteger(std::string_view text) {
  const bool negative = !text.empty() && text.front() == '-';
  const std::string_view digits = text.substr(negative ? 1 : 0);
  if (digits.empty() || digits.size() > kShortDigits) return std::nullopt;
  int64_t value = 0;
  for (const char digit : digits) {
    if (!IsDigit(digit)) return std::nullopt;
    value = 10 * value + (digit - '0');
  }
  return negative ? -value : value;
}

}  // namespace

JsonCursor::JsonCursor(std::string_view text) : text_(text) {
  if (text_.substr(0, kByteOrderMark.size()) == kByteOrderMark) at_ = kByteOrderMark.size();
}

JsonCursor::Kind JsonCursor::Next() {
  SkipSpace();
  switch (Peek()) {
    case '{':
      return Kind::Object;
    case '[':
      return Kind::Array;
    case '"':
      return Kind::String;
    case 't':
      return Kind::True;
    case 'f':
      return Kind::False;
    case 'n':
      return Kind::Null;
    default:
      if (Peek() == '-' || IsDigit(Peek())) return Kind::Number;
      Fail();
  }
}

std::string JsonCursor::TakeString() { return std::string(TakeStringView()); }

std::string_view JsonCursor::TakeStringView() {
  SkipSpace();
  return ReadString();
}

// Integers are read exactly; every other number as the nearest floating
// value. A number beyond every floating value is malformed.
JsonCursor::Number JsonCursor::TakeNumber() {
  SkipSpace();
  const size_t start = at_;
  const std::string_view text = ReadNumberText();
  Number number;
  number.integer = ShortInteger(text);
  if (!number.integer) {
    int64_t integer = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), integer);
    if (error == std::errc() && end == text.data() + text.size()) number.integer = integer;
  }
  if (number.integer) {
    number.value = static_cast<double>(*number.integer);
    return number;
  }
  number.value = std::strtod(std::string(text).c_str(), nullptr);
  if (!std::isfinite(number.value)) throw Malformed{start};
  return number;
}

bool JsonCursor::TakeBool() {
  SkipSpace();
  const bool value = Peek() == 't';
  ReadLiteral(value ? "true" : "false");
  return value;
}

void JsonCursor::TakeNull() {
  SkipSpace();
  ReadLiteral("null");
}

// Nested containers are walked with the cursor's own stack, not by calling
// itself, so that any depth of nesting is read.
void JsonCursor::Skip() {
  const size_t depth = open_.size();
  do {
    switch (Next()) {
      case Kind::Object:
        EnterObject();
        break;
      case Kind::Array:
        EnterArray();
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
    while (open_.size() > depth && !(open_.back().object ? Member() : Item())) {
    }
  } while (open_.size() > depth);
}

void JsonCursor::EnterObject() {
  SkipSpace();
  Expect('{');
  open_.push_back({true, true});
}

bool JsonCursor::Member() {
  if (!More('}')) return false;
  SkipSpace();
  keyOffset_ = at_;
  key_ = ReadString();
  keyIsText_ = !lastEscaped_;
  SkipSpace();
  Expect(':');
  return true;
}

void JsonCursor::EnterArray() {
  SkipSpace();
  Expect('[');
  open_.push_back({false, true});
}

bool JsonCursor::Item() { return More(']'); }

void JsonCursor::End() {
  SkipSpace();
  if (at_ != text_.size()) Fail();
}

bool JsonCursor::More(char close) {
  SkipSpace();
  if (at_ < text_.size() && text_[at_] == close) {
    ++at_;
    open_.pop_back();
    return false;
  }
  if (!open_.back().first) {
    Expect(',');
    SkipSpace();
  }
  open_.back().first = false;
  return true;
}

// Runs of plain characters and well-formed UTF-8 stand in the text as the
// string holds them; only an escape makes a decoded copy.
std::string_view JsonCursor::ReadString() {
  Expect('"');
  const size_t start = at_;
  size_t run = start;  // where the text not yet copied starts, once copying
  lastEscaped_ = false;
  for (;;) {
    at_ = RunEnd(kPlain, at_);
    if (at_ >= text_.size()) Fail();
    const auto c = static_cast<unsigned char>(text_[at_]);
    if (c == '"') break;
    if (c == '\\') {
      if (!lastEscaped_) decoded_.clear();
      lastEscaped_ = true;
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
  if (code >= 0xDC00 && code <= 0xDFFF) Fail();
  if (code >= 0xD800 && code <= 0xDBFF) {
    if (Peek() != '\\') Fail();
    ++at_;
    if (Peek() != 'u') Fail();
    ++at_;
    const uint32_t low = ReadHex4();
    if (low < 0xDC00 || low > 0xDFFF) Fail();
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
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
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

std::string_view JsonCursor::ReadNumberText() {
  const size_t start = at_;
  if (Peek() == '-') ++at_;
  if (Peek() == '0') {
    ++at_;
  } else if (IsDigit(Peek())) {
    at_ = RunEnd(kDigit, at_);
  } else {
    Fail();
  }
  if (Peek() == '.') {
    ++at_;
    if (!IsDigit(Peek())) Fail();
    at_ = RunEnd(kDigit, at_);
  }
  if (Peek() == 'e' || Peek() == 'E') {
    ++at_;
    if (Peek() == '+' || Peek() == '-') ++at_;
    if (!IsDigit(Peek())) Fail();
    at_ = RunEnd(kDigit, at_);
  }
  return text_.substr(start, at_ - start);
}

void JsonCursor::ReadLiteral(std::string_view word) {
  if (text_.substr(at_, word.size()) != word) Fail();
  at_ += word.size();
}

}  // namespace hostprogram
