#include "hostprogram/common/MusicXmlNames.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace hostprogram {

namespace {

std::string Extension(const std::filesystem::path& path) {
  std::string extension = path.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

}  // namespace

bool MusicXmlNames::Matches(const std::filesystem::path& path) {
  const std::string extension = Extension(path);
  return extension == ".musicxml" || extension == ".xml" || extension == ".mxl";
}

bool MusicXmlNames::IsCompressed(const std::filesystem::path& path) {
  return Extension(path) == ".mxl";
}

}  // namespace hostprogram
