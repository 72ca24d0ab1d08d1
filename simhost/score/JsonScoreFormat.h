// The JSON score file (.json): the score's fields as named JSON values, read
// with a JSON library and checked field by field. The README shows the
// format with an example.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "simhost/score/ScoreFormat.h"

namespace sim {

// Reads and writes JSON score files. Writing gives the canonical form:
// defaults left out, one entry per line; reading it back gives the same
// score, and writing that gives the same bytes.
class JsonScoreFormat : public ScoreFormat {
 public:
  std::string Name() const override { return "JSON score"; }
  std::vector<std::string> Extensions() const override { return {".json"}; }
  Score Read(std::string_view bytes) const override;
  std::string Write(const Score& score) const override;
};

}  // namespace sim
