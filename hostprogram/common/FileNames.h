// The one rule by which the host program tells a file's kind from its name:
// its extension, case ignored, so that SONG.JSON is a JSON score everywhere.
#pragma once

#include <filesystem>
#include <string>

namespace hostprogram {

// File names and their extensions.
class FileNames {
 public:
  // The name's extension in lower case, with its dot (".json"); empty for
  // a name without one.
  static std::string Extension(const std::filesystem::path& path);
  // Whether the name ends in extension (given in lower case, with its dot),
  // case ignored.
  static bool HasExtension(const std::filesystem::path& path, const std::string& extension);
};

}  // namespace hostprogram
