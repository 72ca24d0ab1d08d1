// The JSON score file (.json): the score's fields as named JSON values, read
// with a JSON library and checked field by field. The README shows the
// format with an example.
#pragma once

#include <string>
#include <string_view>

#include "hostprogram/score/Score.h"

namespace hostprogram {

// Reads and writes the bytes of JSON score files. Writing gives the
// canonical form: defaults left out, one entry per line; reading it back
// gives the same score, and writing that gives the same bytes.
class JsonScoreFormat {
 public:
  // The score the bytes hold. A malformed file, or one whose values do not
  // fit the score, throws a ProgramError naming the place (a line and column,
  // or a field such as "staves[1].cells[0].measure"), without the file's
  // name. The rules of ScoreCheck are left to the caller.
  static Score Read(std::string_view bytes);

  // The bytes of a file that holds the score.
  static std::string Write(const Score& score);
};

}  // namespace hostprogram
