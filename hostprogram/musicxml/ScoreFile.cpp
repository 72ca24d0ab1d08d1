/*
 * Loads a score from bytes, unpacks the root file if the score is compressed, and decodes it to
 * text. BytesFor goes the other way with the encoding found on loading. The original bytes are
 * kept because a changed archive is built from them.
 */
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
  // The unsigned char parameter matters: tolower is undefined for negative values, which a plain
  // char may hold for non-ASCII bytes.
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

// The root file's bytes of a compressed score.
std::string RootBytes(const std::string& bytes, const std::string& name, std::string& rootName) {
  // The archive only views bytes, so it lives no longer than this call, and the result is a copy
  // of its own.
  const MxlArchive archive(bytes, name);
  rootName = MxlArchive::RootFileName(archive.Entry(MxlArchive::kContainerName), name);
  if (!archive.HasEntry(rootName)) {
    throw ProgramError(name, "the root file " + rootName + " that " + MxlArchive::kContainerName +
                                 " names is missing from the archive");
  }
  return archive.Entry(rootName);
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
  return FromBytes(ReadBytes(path), path.string(), IsCompressedPath(path));
}

ScoreFile ScoreFile::FromBytes(std::string bytes, const std::string& name, bool compressed) {
  return ScoreFile(std::move(bytes), name, compressed);
}

ScoreFile::ScoreFile(std::string bytes, const std::string& name, bool compressed)
    : name_(name),
      compressed_(compressed),
      rootName_(std::filesystem::path(name).filename().string()),
      bytes_(std::move(bytes)) {
  // RootBytes replaces rootName_, which started as the file's own name, with the name from the
  // container. This has to come before TextName is used below, or messages would name the wrong
  // root file.
  const std::string root = compressed_ ? RootBytes(bytes_, name_, rootName_) : std::string();
  const std::string& raw = compressed_ ? root : bytes_;
  encoding_ = TextEncoding::Of(raw);
  text_ = encoding_.Decode(raw, TextName());
}

std::string ScoreFile::TextName() const { return compressed_ ? name_ + ":" + rootName_ : name_; }

std::string ScoreFile::BytesFor(const std::string& text,
                                const std::filesystem::path& output) const {
  // The output's extension decides the form, not the source's: a compressed score written to an
  // uncompressed path yields the root score alone.
  const std::string encoded = encoding_.Encode(text);
  if (!IsCompressedPath(output)) return encoded;
  if (compressed_) return MxlArchive(bytes_, name_).Replacing(rootName_, encoded);
  // An output of "out/song.mxl" gets the root file "song.musicxml".
  return MxlArchive::New(output.stem().string() + ".musicxml", encoded, output.string());
}

}  // namespace hostprogram
