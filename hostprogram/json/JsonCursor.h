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
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

  // The kind of the value that comes next, whitespace skipped.
  Kind Next();
  // Where the value that Next found starts.
  size_t Offset() const { return at_; }

  std::string TakeString();
  Number TakeNumber();
  bool TakeBool();
  void TakeNull();
  // Takes the value, whatever it is, and everything inside it.
  void Skip();

  // Objects: Enter, then Member until it answers false; after each member
  // its value is taken. KeyOffset is where the last key's quote stands,
  // KeyText the key as the text writes it, between its quotes (escapes and
  // all).
  void EnterObject();
  bool Member(std::string& key);
  size_t KeyOffset() const { return keyOffset_; }
  std::string_view KeyText() const {
    return text_.substr(keyOffset_ + 1, keyEnd_ - keyOffset_ - 2);
  }

  // Arrays: Enter, then Item until it answers false; after each item its
  // value is taken.
  void EnterArray();
  bool Item();

  // Throws Malformed unless only whitespace is left.
  void End();

 private:
  // Inline: the reader asks for them around every token.
  void SkipSpace() {
    while (at_ < text_.size() && kSpace[static_cast<unsigned char>(text_[at_])]) ++at_;
  }
  char Peek() const { return at_ < text_.size() ? text_[at_] : '\0'; }
  void Expect(char c) {
    if (at_ >= text_.size() || text_[at_] != c) Fail();
    ++at_;
  }
  [[noreturn]] void Fail() const { throw Malformed{at_}; }
  void ReadString(std::string* into);
  void ReadEscape(std::string* into);
  uint32_t ReadHex4();
  void ReadUtf8(std::string* into);
  std::string_view ReadNumberText();
  void ReadLiteral(std::string_view word);
  // After a container's member or item: whether another follows.
  bool More(char close);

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

  std::string_view text_;
  size_t at_ = 0;
  size_t keyOffset_ = 0;
  size_t keyEnd_ = 0;  // just past the last key's closing quote
  // A container entered and not yet left: an object or an array, and
  // whether it has had no member or item yet.
  struct Open {
    bool object = false;
    bool first = true;
  };
  std::vector<Open> open_;
};

}  // namespace hostprogram
