/*
 * Chooses the reader for a score file by its name alone and returns the opened score, owned by the
 * caller. Which formats are open to it depends on ZT_WITH_MUSICXML, and KnownExtensions follows
 * the same switch.
 */
#include "hostprogram/program/ScoreFileTypes.h"

#include "hostprogram/ProgramError.h"
#include "hostprogram/common/InputFile.h"
#include "hostprogram/common/MusicXmlNames.h"
#include "hostprogram/json/JsonScoreFile.h"
#include "hostprogram/program/JsonOpenedScore.h"
#ifdef ZT_WITH_MUSICXML
#include "hostprogram/program/MusicXmlOpenedScore.h"
#endif

namespace hostprogram {

std::unique_ptr<OpenedScore> ScoreFileTypes::Open(const std::string& path,
                                                  sim::Document& document) {
  // Comes first, so a folder is refused even when its name ends like a score file's.
  InputFile::RefuseFolder(path);
  if (JsonScoreFile::IsJsonPath(path)) return JsonOpenedScore::Open(path, document);
  // Tested in both builds, so that without MusicXML support such a file gets an error naming the
  // build, not one calling its name unknown.
  if (MusicXmlNames::Matches(path)) {
#ifdef ZT_WITH_MUSICXML
    return std::make_unique<MusicXmlOpenedScore>(path, document);
#else
    throw ProgramError(path, std::string("this build reads JSON scores (") +
                                 JsonScoreFile::kExtension + ") only; MusicXML scores (" +
                                 MusicXmlNames::kExtensions + ") are read by the Linux build");
#endif
  }
  throw ProgramError(path, "not a score file name: the name must end in " + KnownExtensions());
}

std::string ScoreFileTypes::KnownExtensions() {
#ifdef ZT_WITH_MUSICXML
  return std::string(JsonScoreFile::kExtension) + ", " + MusicXmlNames::kExtensions;
#else
  return JsonScoreFile::kExtension;
#endif
}

}  // namespace hostprogram
