// Score files on disk: reading one in the format its name says, with every
// rule of ScoreCheck checked, and writing one whole or not at all.
#pragma once

#include <string>
#include <string_view>

#include "simhost/score/Score.h"

namespace sim {

// Loading and saving scores by path. Every problem is thrown as a ScoreError
// whose message starts with the file's path.
class ScoreFile {
 public:
  static Score Load(const std::string& path);

  // Writes the score into a temporary file beside path and renames it to
  // path, so that path holds either its old contents or the whole new file;
  // the temporary file is removed when anything fails.
  static void Save(const Score& score, const std::string& path);

  // The same for bytes already laid out.
  static void WriteWhole(const std::string& path, std::string_view bytes);
};

}  // namespace sim
