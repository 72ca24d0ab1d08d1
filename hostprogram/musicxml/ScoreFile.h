// A MusicXML score file as it came from disk.
#pragma once

#include <filesystem>
#include <string>

#include "hostprogram/musicxml/TextEncoding.h"

namespace hostprogram {

// The bytes of a score file and the text of its root score: the file itself
// when it is uncompressed (.musicxml, .xml), else the root file that the
// archive's container names (.mxl). The text is UTF-8 whatever the file's
// encoding; what is written from it goes back into that encoding.
class ScoreFile {
 public:
  // Throws ProgramError naming the file when it cannot be read or is larger
  // than a score file may be (see InputFile).
  static ScoreFile Read(const std::filesystem::path& path);
  // The score file that bytes hold, named name in messages. Throws
  // ProgramError as Read does.
  static ScoreFile FromBytes(std::string bytes, const std::string& name, bool compressed);

  // .musicxml, .xml or .mxl, in any letter case.
  static bool IsMusicXmlPath(const std::filesystem::path& path);
  static bool IsCompressedPath(const std::filesystem::path& path);

  bool IsCompressed() const { return compressed_; }
  // The root file's name inside the archive; the file's own name otherwise.
  const std::string& RootName() const { return rootName_; }
  // The root score's name in messages: "score.mxl:score.musicxml" for a root
  // file inside an archive, the file's name otherwise.
  std::string TextName() const;
  const std::string& Text() const { return text_; }
  // The whole file as read, for writing it back unchanged.
  const std::string& Bytes() const { return bytesAreText_ ? text_ : bytes_; }

  // The bytes of a score file at output (compressed when its name ends in
  // .mxl) whose root score holds text, in the file's own encoding: a
  // compressed file keeps every other entry of the archive, and an archive
  // made for an uncompressed score names its root file after output.
  // Throws ProgramError.
  std::string BytesFor(const std::string& text, const std::filesystem::path& output) const;

 private:
  ScoreFile(std::string bytes, const std::string& name, bool compressed);

  std::string name_;
  bool compressed_ = false;
  std::string rootName_;
  std::string bytes_;  // empty where the bytes are the text
  bool bytesAreText_ = false;
  TextEncoding encoding_;
  std::string text_;
};

}  // namespace hostprogram
