/*
 * Moves scores between disk and JsonScoreFormat. Load reads all bytes, parses them and then
 * applies ScoreCheck; Save streams the text piece by piece into a temporary file that WholeFile
 * provides. Both check the extension before they touch the disk.
 */
#include "hostprogram/json/JsonScoreFile.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "hostprogram/ProgramError.h"
#include "hostprogram/common/FileWriter.h"
#include "hostprogram/common/WholeFile.h"
#include "hostprogram/json/JsonScoreFormat.h"
#include "hostprogram/score/ScoreCheck.h"

namespace hostprogram {

namespace fs = std::filesystem;

bool JsonScoreFile::IsJsonPath(const std::string& path) {
  std::string extension = fs::path(path).extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == kExtension;
}

Score JsonScoreFile::Load(const std::string& path) {
  if (!IsJsonPath(path)) {
    throw ProgramError(path,
                       std::string("not a JSON score file: the name must end in ") + kExtension);
  }
  // Outside the try block, as the errors of ReadBytes name the path already.
  const std::string bytes = ReadBytes(path);
  try {
    Score score = JsonScoreFormat::Read(bytes);
    ScoreCheck::Check(score);
    return score;
  } catch (const ProgramError& error) {
    // Problems from parsing and from ScoreCheck know only the place in the score, so the path is
    // added here.
    throw error.Within(path);
  }
}

void JsonScoreFile::Save(const Score& score, const std::string& path) {
  JsonScoreFormat::OwnCells cells;
  Save(score, cells, path);
}

void JsonScoreFile::Save(const Score& score, JsonScoreFormat::CellSource& cells,
                         const std::string& path) {
  if (!IsJsonPath(path)) {
    throw ProgramError(path,
                       std::string("a JSON score is written to a name ending in ") + kExtension);
  }
  WholeFile::Write(path, [&](const fs::path& temporary) {
    FileWriter file(path, temporary);
    JsonScoreFormat::Write(score, cells, [&](std::string_view piece) { file.Write(piece); });
    file.Close();
  });
}

std::string JsonScoreFile::ReadBytes(const std::string& path) {
  std::error_code error;
  // Tested before opening, since some platforms open a folder as a stream without an error.
  if (fs::is_directory(path, error)) throw ProgramError(path, "is a folder, not a score file");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ProgramError(path, fs::exists(path, error) ? "cannot be read" : "no such file");
  // A file is read in one piece; what cannot tell its size (a pipe) bit by
  // bit.
  in.seekg(0, std::ios::end);
  // A stream that cannot seek gives -1 here.
  const std::streamoff size = in.tellg();
  in.seekg(0, std::ios::beg);
  if (size < 0 || !in) {
    in.clear();
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad()) throw ProgramError(path, "cannot be read");
    return bytes.str();
  }
  std::string bytes(static_cast<size_t>(size), '\0');
  in.read(bytes.data(), size);
  // Fewer bytes than the measured size count as a failure. An empty file passes, with 0 of 0 bytes
  // read.
  if (in.gcount() != size) throw ProgramError(path, "cannot be read");
  return bytes;
}

}  // namespace hostprogram
