/*
 * Ties reading, checking and writing of JSON scores to paths. Load tests the extension, reads the
 * bytes and passes them to FromBytes, which parses first and runs ScoreCheck on the result. Both
 * forms of Save end in the one that takes a cell source, which streams the writer's pieces into
 * the file; neither runs ScoreCheck.
 */
#include "hostprogram/json/JsonScoreFile.h"

#include <filesystem>

#include "hostprogram/common/FileNames.h"
#include "hostprogram/common/InputFile.h"
#include "hostprogram/common/ProgramError.h"
#include "hostprogram/common/WholeFile.h"
#include "hostprogram/json/JsonScoreReader.h"
#include "hostprogram/json/JsonScoreWriter.h"
#include "hostprogram/model/ScoreCheck.h"

namespace hostprogram {

namespace fs = std::filesystem;

bool JsonScoreFile::IsJsonPath(const std::string& path) {
  return FileNames::HasExtension(path, kExtension);
}

Score JsonScoreFile::Load(const std::string& path) {
  if (!IsJsonPath(path)) {
    throw ProgramError(path,
                       std::string("not a JSON score file: the name must end in ") + kExtension);
  }
  return FromBytes(InputFile::Read(path), path);
}

Score JsonScoreFile::FromBytes(std::string_view bytes, const std::string& name) {
  try {
    Score score = JsonScoreReader::Read(bytes);
    ScoreCheck::Check(score);
    return score;
  } catch (const ProgramError& error) {
    // Errors of the reader and of the check know only places inside the score, so the name is
    // added here, once for both.
    throw error.Within(name);
  }
}

void JsonScoreFile::Save(const Score& score, const std::string& path) {
  JsonScoreWriter::OwnCells cells;
  Save(score, cells, path);
}

void JsonScoreFile::Save(const Score& score, JsonScoreWriter::CellSource& cells,
                         const std::string& path) {
  // Tested before the file is opened or a cell is asked for, so a wrong name leaves the disk and
  // the source untouched.
  if (!IsJsonPath(path)) {
    throw ProgramError(path,
                       std::string("a JSON score is written to a name ending in ") + kExtension);
  }
  WholeFile::Write(path, [&](FileWriter& file) {
    JsonScoreWriter::Write(score, cells, [&](std::string_view piece) { file.Write(piece); });
  });
}

}  // namespace hostprogram
