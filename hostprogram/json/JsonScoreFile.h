// JSON score files on disk: reading one with every rule of ScoreCheck
// checked, and writing one whole or not at all.
#pragma once

#include <string>
#include <string_view>

#include "hostprogram/json/JsonScoreWriter.h"
#include "hostprogram/model/Score.h"

namespace hostprogram {

// Loading and saving JSON scores by path. Every problem is thrown as a
// ProgramError whose message starts with the file's path.
class JsonScoreFile {
 public:
  static constexpr const char* kExtension = ".json";

  // Whether a path names a JSON score file by its extension (case ignored).
  static bool IsJsonPath(const std::string& path);

  static Score Load(const std::string& path);
  // The score that bytes hold, checked as Load checks it; its errors start
  // with name.
  static Score FromBytes(std::string_view bytes, const std::string& name);
  static void Save(const Score& score, const std::string& path);
  // The same with each staff's cells from cells, written as they come.
  static void Save(const Score& score, JsonScoreWriter::CellSource& cells, const std::string& path);
};

}  // namespace hostprogram
