#include "hostprogram/common/FileNames.h"

#include <algorithm>
#include <cctype>

namespace hostprogram {

std::string FileNames::Extension(const std::filesystem::path& path) {
  std::string extension = path.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

bool FileNames::HasExtension(const std::filesystem::path& path, const std::string& extension) {
  return Extension(path) == extension;
}

}  // namespace hostprogram
