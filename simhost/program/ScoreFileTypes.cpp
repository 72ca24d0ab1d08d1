/*
 * Opens a score by its path's extension and ties it to the document. Load stands outside the try,
 * so only a ScoreError from building the JsonOpenedScore gets the path added here.
 */
#include "simhost/program/ScoreFileTypes.h"

#include "simhost/program/JsonOpenedScore.h"
#include "simhost/score/JsonScoreFile.h"
#include "simhost/score/ScoreError.h"

namespace sim {

std::unique_ptr<OpenedScore> ScoreFileTypes::Open(const std::string& path, Document& document) {
  if (JsonScoreFile::IsJsonPath(path)) {
    Score score = JsonScoreFile::Load(path);
    try {
      return std::make_unique<JsonOpenedScore>(std::move(score), document);
    } catch (const ScoreError& error) {
      throw error.Within(path);
    }
  }
  throw ScoreError(path, "not a score file name: the name must end in " + KnownExtensions());
}

std::string ScoreFileTypes::KnownExtensions() { return JsonScoreFile::kExtension; }

}  // namespace sim
