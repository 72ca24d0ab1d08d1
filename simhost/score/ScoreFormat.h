// A kind of score file: how a score is read from a file's bytes and written
// back. The host program picks the format by the file's extension
// (ScoreFormats); a new kind of file is one more ScoreFormat there.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "simhost/score/Score.h"

namespace sim {

// One score file format.
class ScoreFormat {
 public:
  virtual ~ScoreFormat() = default;

  // A name for messages, such as "JSON score".
  virtual std::string Name() const = 0;
  // The file name extensions of the format, lower case with the dot.
  virtual std::vector<std::string> Extensions() const = 0;

  // The score the bytes hold. A file that is malformed, or whose values do
  // not fit the score, throws a ScoreError naming the place (without the
  // file's name, which the caller puts in front). The rules of ScoreCheck
  // are checked by the caller.
  virtual Score Read(std::string_view bytes) const = 0;

  // The bytes of a file that holds the score.
  virtual std::string Write(const Score& score) const = 0;
};

}  // namespace sim
