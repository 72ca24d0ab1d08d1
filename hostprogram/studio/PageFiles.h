// The studio page's own files, read once from the studio's folder when the
// server starts and served by their fixed names alone: no part of a request
// ever becomes a path on disk.
#pragma once

#include <map>
#include <string>

namespace hostprogram {

// The page, its scripts (a module each) and style, Verovio's two files and
// the synthesizer's.
class PageFiles {
 public:
  struct File {
    std::string contentType;
    std::string bytes;
  };

  // The URL path of each file and its name in the folder.
  static const std::map<std::string, std::string>& Names();

  // Reads every file of the table from folder; throws ProgramError naming
  // the first that is missing.
  explicit PageFiles(const std::string& folder);

  // The file served at a URL path, null for any other path.
  const File* Find(const std::string& urlPath) const;

 private:
  std::map<std::string, File> files_;
};

}  // namespace hostprogram
