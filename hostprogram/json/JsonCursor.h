// A JSON text read front to back one value at a time, without
// building a tree of it, so that reading a large score costs one pass over
// its bytes and no more memory than the score itself. The reader asks what
// kind of value comes next and takes it: a string, a number, true, false or
// null, or enters an object or array and walks its members or items.
// Strings are checked as strictly as the grammar asks (escapes, UTF-8,
// control characters); a number that no 64-bit floating value holds counts
// as malformed too. Where the text breaks the grammar, the cursor throws
// Malformed with the offset of the byte; the caller names the problem.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace hostprogram {

// Reading a JSON text.
class JsonCursor {
 public:
  enum class Kind { Object, Array, String, Number, True, False, Null };

  // The text breaks the grammar at offset.
  struct Malformed {
    size_t offset = 0;
  };

  // A number as the text writes it: a whole number (no fraction, no
  // exponent) that 64 signed bits hold, or else a floating value.
  struct Number {
    std::optional<int64_t> integer;
    double value = 0;
  };

  // A byte order mark in front of the text is passed over, as editors on
  // Windows write one.
  explicit JsonCursor(std::string_view text);

  // The kind of the value that comes next, whitespace skipped. The Take
  // and Enter functions read the value at the cursor: the one Next found,
  // or the one that Member or Item left the cursor at.
  Kind Next() {
    SkipSpace();
    switch (Peek()) {
      case '{':
        return Kind::Object;
      case '[':
        return Kind::Array;
      case '"':
        return Kind::String;
      default:
        return Peek() == '-' || kDigit[static_cast<unsigned char>(Peek())] ? Kind::Number
                                                                           : Literal();
    }
  }
  // Where the value that Next found starts.
  size_t Offset() const { return at_; }

  std::string TakeString();
  // The same without a copy: a view of the text itself where the string
  // holds no escape, else of the cursor's own decoded copy, which the next
  // string read overwrites.
  std::string_view TakeStringView() { return ReadString(); }
  // A short whole number, as nearly every number of a score is, is read
  // here in one pass; any other by OtherNumber.
  Number TakeNumber() {
    if (const auto integer = TakeShortInteger()) return {integer, static_cast<double>(*integer)};
    const size_t start = at_;
    const std::string_view text = ReadNumberText();
    return OtherNumber(start, text);
  }
  bool TakeBool();
  void TakeNull();
  // Takes the value, whatever it is, and everything inside it.
  void Skip();

  // Objects: Enter, then Member until it answers false; after each member
  // its value is taken. Key is the last key, decoded, as TakeStringView
  // gives it; KeyIsText tells whether it is a view of the text itself
  // (a key without escapes), which lasts as long as the text. KeyOffset is
  // where the key's quote stands.
  void EnterObject() { Enter('{'); }
  bool Member() {
    if (!More('}')) return false;
    keyOffset_ = at_;
    key_ = ReadString();
    keyIsText_ = !lastEscaped_;
    SkipSpace();
    Expect(':');
    return true;
  }
  std::string_view Key() const { return key_; }
  bool KeyIsText() const { return keyIsText_; }
  size_t KeyOffset() const { return keyOffset_; }

  // Arrays: Enter, then Item until it answers false; after each item its
  // value is taken.
  void EnterArray() { Enter('['); }
  bool Item() { return More(']'); }

  // Throws Malformed unless only whitespace is left.
  void End();

 private:
  // What is asked for at every token is inline, so that the compiler can
  // keep the place in a register; runs are walked in locals for the same
  // reason.
  void SkipSpace() { at_ = RunEnd(kSpace, at_); }
  // Where the run of characters of a kind that starts at at ends.
  size_t RunEnd(const std::array<bool, 256>& kind, size_t at) const {
    const char* const text = text_.data();
    const size_t size = text_.size();
    while (at < size && kind[static_cast<unsigned char>(text[at])]) ++at;
    return at;
  }
  char Peek() const { return at_ < text_.size() ? text_[at_] : '\0'; }
  void Expect(char c) {
    if (at_ >= text_.size() || text_[at_] != c) Fail();
    ++at_;
  }
  [[noreturn]] void Fail() const { throw Malformed{at_}; }
  // The kind of true, false and null.
  Kind Literal() const;
  void Enter(char open) {
    Expect(open);
    entered_ = true;
  }
  // After a container's member or item: whether another follows, the
  // cursor past the comma and the whitespace after it. The first needs no
  // comma: nothing has been read since the container was entered.
  bool More(char close) {
    SkipLines();
    const bool first = entered_;
    entered_ = false;
    if (at_ < text_.size() && text_[at_] == close) {
      ++at_;
      return false;
    }
    if (!first) {
      Expect(',');
      SkipLines();
    }
    return true;
  }
  // The whitespace between members or items, where a written score breaks
  // its lines: the indentation after a line break is passed over eight
  // spaces at a time.
  void SkipLines() {
    const char* const text = text_.data();
    const size_t size = text_.size();
    size_t at = at_;
    while (at < size && kSpace[static_cast<unsigned char>(text[at])]) {
      if (text[at++] != '\n') continue;
      while (at + 8 <= size && std::memcmp(text + at, "        ", 8) == 0) at += 8;
    }
    at_ = at;
  }
  // A string of plain characters, as nearly all are, is read here; any
  // other goes on in ReadRest from where the plain run stops.
  std::string_view ReadString() {
    Expect('"');
    const size_t start = at_;
    at_ = RunEnd(kPlain, at_);
    if (at_ < text_.size() && text_[at_] == '"') {
      lastEscaped_ = false;
      return text_.substr(start, at_++ - start);
    }
    return ReadRest(start);
  }
  std::string_view ReadRest(size_t start);
  void ReadEscape();
  uint32_t ReadHex4();
  void ReadUtf8();
  std::string_view ReadNumberText() {
    const size_t start = at_;
    if (Peek() == '-') ++at_;
    if (Peek() == '0') {
      ++at_;
    } else if (kDigit[static_cast<unsigned char>(Peek())]) {
      at_ = RunEnd(kDigit, at_);
    } else {
      Fail();
    }
    if (Peek() == '.' || Peek() == 'e' || Peek() == 'E') ReadFraction();
    return text_.substr(start, at_ - start);
  }
  // The fraction and the exponent of a number, either or both.
  void ReadFraction();
  Number OtherNumber(size_t start, std::string_view text) const;

  // Whole numbers of up to this many digits always fit 64 signed bits.
  static constexpr size_t kShortDigits = 18;

  // The whole number of up to kShortDigits digits at the cursor, taken;
  // none, the cursor left where it is, for any other number (or a text
  // that no number starts).
  std::optional<int64_t> TakeShortInteger() {
    const char* const text = text_.data();
    const size_t size = text_.size();
    size_t at = at_;
    const bool negative = at < size && text[at] == '-';
    if (negative) ++at;
    const size_t first = at;
    int64_t value = 0;
    if (at < size && text[at] == '0') {
      ++at;
    } else {
      for (; at < size && kDigit[static_cast<unsigned char>(text[at])] && at - first < kShortDigits;
           ++at) {
        value = 10 * value + (text[at] - '0');
      }
    }
    if (at == first) return std::nullopt;
    if (at < size && (kDigit[static_cast<unsigned char>(text[at])] || text[at] == '.' ||
                      text[at] == 'e' || text[at] == 'E')) {
      return std::nullopt;
    }
    at_ = at;
    return negative ? -value : value;
  }
  void ReadLiteral(std::string_view word);

  // The four characters the grammar counts as whitespace.
  static constexpr auto kSpace = [] {
    std::array<bool, 256> space{};
    space[' '] = space['\t'] = space['\n'] = space['\r'] = true;
    return space;
  }();

  // The characters a string holds as they are: printable ASCII but the
  // quote and the backslash.
  static constexpr auto kPlain = [] {
    std::array<bool, 256> plain{};
    for (int c = 0x20; c < 0x80; ++c) plain[static_cast<size_t>(c)] = c != '"' && c != '\\';
    return plain;
  }();

  // The ten digits.
  static constexpr auto kDigit = [] {
    std::array<bool, 256> digit{};
    for (char c = '0'; c <= '9'; ++c) digit[static_cast<size_t>(c)] = true;
    return digit;
  }();

  std::string_view text_;
  size_t at_ = 0;
  size_t keyOffset_ = 0;
  std::string_view key_;
  bool keyIsText_ = true;
  // The last string that held an escape, decoded, and whether the last
  // string read held one.
  std::string decoded_;
  bool lastEscaped_ = false;
  // Whether a container was entered and nothing read since.
  bool entered_ = false;
};

}  // namespace hostprogram
