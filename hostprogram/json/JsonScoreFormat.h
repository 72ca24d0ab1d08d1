// The JSON score file (.json): the score's fields as named JSON values, read
// with a JSON library and checked field by field. The README shows the
// format with an example.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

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

  // Takes each cell of a staff as it is read, with the score and the staff
  // as far as they are read (the staff not yet among the score's staves);
  // the cell's memory serves again for the next one.
  using CellSink = std::function<void(const Score& score, const Score::Staff& staff,
                                      const Score::Cell& cell)>;
  // The same with each cell handed to cells instead of kept: the score comes
  // without cells.
  static Score Read(std::string_view bytes, const CellSink& cells);

  // The bytes of a file that holds the score.
  static std::string Write(const Score& score);

  // Fills cells with the cells of a staff, asked for as the staff is
  // written, so that the entries of a large score need not all be held at
  // once; cells holds what the call before left in it, so that its memory
  // serves again.
  using StaffCells =
      std::function<void(const Score::Staff& staff, std::vector<Score::Cell>& cells)>;
  // Takes the text a piece at a time.
  using Sink = std::function<void(std::string_view piece)>;
  // The same bytes, in pieces, with each staff's cells from cells in place
  // of the score's own.
  static void Write(const Score& score, const StaffCells& cells, const Sink& sink);

 private:
  // Read, with cells handed to cells where it is given.
  static Score ReadWith(std::string_view bytes, const CellSink* cells);
};

}  // namespace hostprogram
