// The score file formats the host program knows, chosen by a file's
// extension. To add a format, write its ScoreFormat and list it in All().
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "simhost/score/ScoreFormat.h"

namespace sim {

// The list of score file formats.
class ScoreFormats {
 public:
  static const std::vector<std::unique_ptr<ScoreFormat>>& All();

  // The format for a file name by its extension (case ignored); throws a
  // ScoreError naming the file and the known extensions when none fits.
  static const ScoreFormat& ForPath(const std::string& path);

  // ".json" (and any others), for messages and help texts.
  static std::string KnownExtensions();
};

}  // namespace sim
