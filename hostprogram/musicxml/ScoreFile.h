// A MusicXML score file as it came from disk.
#pragma once

#include <filesystem>
#include <string>

namespace hostprogram {

// The bytes of a score file and the text of its root score: the file itself
// when it is uncompressed (.musicxml, .xml), else the root file that the
// archive's container names (.mxl).
class ScoreFile {
 public:
  // Throws ProgramError naming the file when it cannot be read.
  static ScoreFile Read(const std::filesystem::path& path);

  // .musicxml, .xml or .mxl, in any letter case.
  static bool IsMusicXmlPath(const std::filesystem::path& path);
  static bool IsCompressedPath(const std::filesystem::path& path);

  const std::filesystem::path& Path() const { return path_; }
  bool IsCompressed() const { return compressed_; }
  // The root file's name inside the archive; the file's own name otherwise.
  const std::string& RootName() const { return rootName_; }
  const std::string& Text() const { return text_; }
  // The whole file as read, for writing it back unchanged.
  const std::string& Bytes() const { return bytes_; }

 private:
  std::filesystem::path path_;
  bool compressed_ = false;
  std::string rootName_;
  std::string text_;
  std::string bytes_;
};

}  // namespace hostprogram
