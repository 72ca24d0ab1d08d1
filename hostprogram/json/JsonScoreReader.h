// Reading the JSON score file (.json): the score's fields as named JSON
// values, read in one pass over the text by the program's own cursor and
// checked field by field (the JSON library only names the problem of a
// malformed text). The README shows the format with an example;
// JsonScoreWriter writes it.
#pragma once

#include <functional>
#include <string_view>

#include "hostprogram/model/Score.h"

namespace hostprogram {

// Reads the bytes of JSON score files.
class JsonScoreReader {
 public:
  // The score the bytes hold. A malformed file, or one whose values do not
  // fit the score, throws a ProgramError naming the place (a line and column,
  // or a field such as "staves[1].cells[0].measure"), without the file's
  // name. The rules of ScoreCheck are left to the caller.
  static Score Read(std::string_view bytes);

  // Takes each cell of a staff as it is read, with the score and the staff
  // as far as they are read (the staff not yet among the score's staves);
  // the cell's memory serves again for the next one.
  using CellSink =
      std::function<void(const Score& score, const Score::Staff& staff, const Score::Cell& cell)>;
  // The same with each cell handed to cells instead of kept: the score comes
  // without cells.
  static Score Read(std::string_view bytes, const CellSink& cells);

 private:
  // Read, with cells handed to cells where it is given.
  static Score ReadWith(std::string_view bytes, const CellSink* cells);
};

}  // namespace hostprogram
