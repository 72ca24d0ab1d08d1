/*
 * Loads a score, plain or from a compressed archive, into one text, and encodes an edited text
 * back into bytes for an output path. The constructor finds the root file, detects its encoding
 * and decodes or checks it. BytesFor later relies on the encoding, root name and bytes kept from
 * that.
 */
#include "hostprogram/musicxml/ScoreFile.h"

#include "hostprogram/common/InputFile.h"
#include "hostprogram/common/MusicXmlNames.h"
#include "hostprogram/common/ProgramError.h"
#include "hostprogram/musicxml/MxlArchive.h"

namespace hostprogram {

namespace {

// The root file's bytes of a compressed score.
std::string RootBytes(const std::string& bytes, const std::string& name, std::string& rootName) {
  const MxlArchive archive(bytes, name);
  // rootName is set before the check, so the constructor's rootName_ then names the archive entry
  // instead of the file.
  rootName = MxlArchive::RootFileName(archive.Entry(MxlArchive::kContainerName), name);
  if (!archive.HasEntry(rootName)) {
    throw ProgramError(name, "the root file " + rootName + " that " + MxlArchive::kContainerName +
                                 " names is missing from the archive");
  }
  return archive.Entry(rootName);
}

}  // namespace

bool ScoreFile::IsMusicXmlPath(const std::filesystem::path& path) {
  return MusicXmlNames::Matches(path);
}

bool ScoreFile::IsCompressedPath(const std::filesystem::path& path) {
  return MusicXmlNames::IsCompressed(path);
}

ScoreFile ScoreFile::Read(const std::filesystem::path& path) {
  return FromBytes(InputFile::Read(path.string()), path.string(), IsCompressedPath(path));
}

ScoreFile ScoreFile::FromBytes(std::string bytes, const std::string& name, bool compressed) {
  return ScoreFile(std::move(bytes), name, compressed);
}

// UTF-8 text is the root file's bytes themselves: they are moved into the
// text rather than copied, and a plain file's bytes are held once, as its
// text.
ScoreFile::ScoreFile(std::string bytes, const std::string& name, bool compressed)
    : name_(name),
      compressed_(compressed),
      rootName_(std::filesystem::path(name).filename().string()),
      bytes_(std::move(bytes)) {
  std::string rootBytes = compressed_ ? RootBytes(bytes_, name_, rootName_) : std::string();
  // For a plain file raw is bytes_ itself, so moving from it below empties bytes_; bytesAreText_
  // records that case. A compressed score keeps its archive in bytes_, which BytesFor needs.
  std::string& raw = compressed_ ? rootBytes : bytes_;
  // The encoding must be read before raw is moved away.
  encoding_ = TextEncoding::Of(raw);
  bytesAreText_ = !compressed_ && !encoding_.IsUtf16();
  text_ = encoding_.IsUtf16() ? encoding_.Decode(raw, TextName()) : std::move(raw);
  if (!encoding_.IsUtf16()) TextEncoding::CheckUtf8(text_, TextName());
}

// An entry score.xml in song.mxl is named "song.mxl:score.xml".
std::string ScoreFile::TextName() const { return compressed_ ? name_ + ":" + rootName_ : name_; }

// The output path decides the form: a plain path gets the encoded text alone, whatever the input
// was. A compressed path reuses the archive that was read, or gets a new one where the input was
// plain, so song.mxl then holds song.musicxml.
std::string ScoreFile::BytesFor(const std::string& text,
                                const std::filesystem::path& output) const {
  const std::string encoded = encoding_.Encode(text);
  if (!IsCompressedPath(output)) return encoded;
  if (compressed_) return MxlArchive(bytes_, name_).Replacing(rootName_, encoded);
  return MxlArchive::New(output.stem().string() + ".musicxml", encoded, output.string());
}

}  // namespace hostprogram
