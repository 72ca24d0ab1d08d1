/*
 * Turns a score file's name and bytes into an OpenedScore, with the reader chosen from the name
 * and not from the content. Open reads a file from disk and hands its bytes to FromBytes, so files
 * and uploads are opened by the same code. MusicXML is compiled in under ZT_WITH_MUSICXML; without
 * it such a name is refused with a message of its own.
 */
#include "hostprogram/run/ScoreFileTypes.h"

#include "hostprogram/common/InputFile.h"
#include "hostprogram/common/MusicXmlNames.h"
#include "hostprogram/common/ProgramError.h"
#include "hostprogram/json/JsonScoreFile.h"
#include "hostprogram/run/JsonOpenedScore.h"
#ifdef ZT_WITH_MUSICXML
#include "hostprogram/musicxml/ScoreFile.h"
#include "hostprogram/run/MusicXmlOpenedScore.h"
#endif

namespace hostprogram {

std::unique_ptr<OpenedScore> ScoreFileTypes::Open(const std::string& path,
                                                  sim::Document& document) {
  InputFile::RefuseFolder(path);
  CheckKind(path);
  return FromBytes(path, InputFile::Read(path), document);
}

std::unique_ptr<OpenedScore> ScoreFileTypes::FromBytes(const std::string& name, std::string bytes,
                                                       sim::Document& document) {
  // Repeated for a name that came through Open, since an upload arrives here directly. Once it
  // passes, a name that is not JSON must be MusicXML, so the code below does not test for it
  // again.
  CheckKind(name);
  if (JsonScoreFile::IsJsonPath(name)) return JsonOpenedScore::FromBytes(name, bytes, document);
#ifdef ZT_WITH_MUSICXML
  return std::make_unique<MusicXmlOpenedScore>(
      ScoreFile::FromBytes(std::move(bytes), name, MusicXmlNames::IsCompressed(name)), document);
#else
  // Not reached: in this build CheckKind throws for every name that is not JSON.
  return nullptr;
#endif
}

// Refuses a name of no score file this build reads, before anything is read.
void ScoreFileTypes::CheckKind(const std::string& name) {
  if (JsonScoreFile::IsJsonPath(name)) return;
  if (MusicXmlNames::Matches(name)) {
#ifdef ZT_WITH_MUSICXML
    return;
#else
    throw ProgramError(name, std::string("this build reads JSON scores (") +
                                 JsonScoreFile::kExtension + ") only; MusicXML scores (" +
                                 MusicXmlNames::kExtensions + ") are read by the Linux build");
#endif
  }
  throw ProgramError(name, "not a score file name: the name must end in " + KnownExtensions());
}

std::string ScoreFileTypes::KnownExtensions() {
#ifdef ZT_WITH_MUSICXML
  return std::string(JsonScoreFile::kExtension) + ", " + MusicXmlNames::kExtensions;
#else
  return JsonScoreFile::kExtension;
#endif
}

}  // namespace hostprogram
