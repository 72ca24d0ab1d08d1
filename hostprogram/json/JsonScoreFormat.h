// The JSON score file (.json): the score's fields as named JSON values, read
// in one pass over the text by the program's own cursor and checked field by
// field (the JSON library only names the problem of a malformed text). The
// README shows the format with an example.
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

  // The cells of each staff, given one at a time as the staff is written,
  // so that the entries of a large score need not all be held at once.
  class CellSource {
   public:
    virtual ~CellSource() = default;
    // Turns to the cells of a staff.
    virtual void Start(const Score::Staff& staff) = 0;
    // Writes the staff's next cell over cell, which holds what the call
    // before left in it, so that its memory serves again; false, leaving
    // cell as it is, after the last.
    virtual bool Next(Score::Cell& cell) = 0;
  };

  // The staves' own cells.
  class OwnCells : public CellSource {
   public:
    void Start(const Score::Staff& staff) override;
    bool Next(Score::Cell& cell) override;

   private:
    const std::vector<Score::Cell>* cells_ = nullptr;
    size_t next_ = 0;
  };

  // Takes the text a piece at a time.
  using Sink = std::function<void(std::string_view piece)>;
  // The same bytes, in pieces, with each staff's cells from cells in place
  // of the score's own.
  static void Write(const Score& score, CellSource& cells, const Sink& sink);

 private:
  // Read, with cells handed to cells where it is given.
  static Score ReadWith(std::string_view bytes, const CellSink* cells);
};

}  // namespace hostprogram
