/*
 * Judges a path by its extension alone, without opening the file; Matches compares with lower-case
 * literals, so case is left to FileNames.
 */
#include "hostprogram/common/MusicXmlNames.h"

#include <string>

#include "hostprogram/common/FileNames.h"

namespace hostprogram {

bool MusicXmlNames::Matches(const std::filesystem::path& path) {
  const std::string extension = FileNames::Extension(path);
  return extension == ".musicxml" || extension == ".xml" || extension == ".mxl";
}

bool MusicXmlNames::IsCompressed(const std::filesystem::path& path) {
  return FileNames::HasExtension(path, ".mxl");
}

}  // namespace hostprogram
