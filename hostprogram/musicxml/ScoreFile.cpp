#include "hostprogram/musicxml/ScoreFile.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>

#include "hostprogram/ProgramError.h"
#include "hostprogram/musicxml/MxlArchive.h"

namespace hostprogram {

namespace {

std::string Extension(const std::filesystem::path& path) {
  std::string extension = path.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ProgramError(path.string(), "cannot open the file");
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw ProgramError(path.string(), "cannot read the file");
  return bytes;
}

}  // namespace

bool ScoreFile::IsMusicXmlPath(const std::filesystem::path& path) {
  const std::string extension = Extension(path);
  return extension == ".musicxml" || extension == ".xml" || extension == ".mxl";
}

bool ScoreFile::IsCompressedPath(const std::filesystem::path& path) {
  return Extension(path) == ".mxl";
}

ScoreFile ScoreFile::Read(const std::filesystem::path& path) {
  ScoreFile file;
  file.path_ = path;
  file.bytes_ = ReadBytes(path);
  file.compressed_ = IsCompressedPath(path);
  if (file.compressed_) {
    const std::string container = MxlArchive::ReadEntry(path, MxlArchive::kContainerName);
    file.rootName_ = MxlArchive::RootFileName(container, path);
    if (!MxlArchive::HasEntry(path, file.rootName_)) {
      throw ProgramError(path.string(), "the root file " + file.rootName_ + " that " +
                                            MxlArchive::kContainerName +
                                            " names is missing from the archive");
    }
    file.text_ = MxlArchive::ReadEntry(path, file.rootName_);
  } else {
    file.rootName_ = path.filename().string();
    file.text_ = file.bytes_;
  }
  return file;
}

}  // namespace hostprogram
