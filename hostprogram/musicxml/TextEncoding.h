// The encoding of a score text as a file holds it: UTF-8, or UTF-16 in
// either byte order.
#pragma once

#include <string>
#include <string_view>

namespace hostprogram {

// A score file's text is read as UTF-8 and written back in the encoding it
// came in. UTF-16 is known by its byte-order mark, or, without one, by the
// "<" that every score begins with taking two bytes; such text is decoded to
// UTF-8 for reading and editing and encoded again for writing, with its mark
// where it had one. Valid UTF-16 goes there and back unchanged, so the bytes
// that no edit touched stay the file's own.
class TextEncoding {
 public:
  enum class Form { Utf8, Utf16LittleEndian, Utf16BigEndian };

  // UTF-8.
  TextEncoding() = default;

  // The encoding of a file's bytes.
  static TextEncoding Of(std::string_view bytes);

  bool IsUtf16() const { return form_ != Form::Utf8; }

  // The text of bytes in this encoding as UTF-8, without a UTF-16 byte-order
  // mark. Throws ProgramError naming fileName and the byte offset where the
  // bytes are not UTF-16.
  std::string Decode(std::string_view bytes, const std::string& fileName) const;

  // UTF-8 text in this encoding, with the byte-order mark where the file had
  // one. The text is one that Decode gave, or edited with valid UTF-8.
  std::string Encode(std::string_view text) const;

  // Throws ProgramError naming fileName, the line and the column (counted
  // in characters) of the first byte of text that is not valid UTF-8, such
  // as a Latin-1 letter in a file that is read as UTF-8.
  static void CheckUtf8(std::string_view text, const std::string& fileName);

 private:
  TextEncoding(Form form, bool marked) : form_(form), marked_(marked) {}

  char16_t UnitAt(std::string_view bytes, size_t offset) const;
  void AppendUnit(std::string& bytes, char16_t unit) const;

  Form form_ = Form::Utf8;
  bool marked_ = false;
};

}  // namespace hostprogram
