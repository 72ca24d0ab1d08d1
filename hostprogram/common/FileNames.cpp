/*
 * Lower-cases a path's extension and matches it exactly against a given one.
 */
#include "hostprogram/common/FileNames.h"

#include "hostprogram/common/LetterCase.h"

namespace hostprogram {

std::string FileNames::Extension(const std::filesystem::path& path) {
  // Only the last suffix counts: "a.tar.GZ" gives ".gz", and a file named just ".json" gives "".
  return LetterCase::Lower(path.extension().string());
}

bool FileNames::HasExtension(const std::filesystem::path& path, const std::string& extension) {
  return Extension(path) == extension;
}

}  // namespace hostprogram
