// Writing the JSON score file (.json) in its canonical form: defaults left
// out, one entry per line. JsonScoreReader reads it back to the same score,
// and writing that gives the same bytes.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "hostprogram/model/Score.h"

namespace hostprogram {

// Writes the bytes of JSON score files.
class JsonScoreWriter {
 public:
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
};

}  // namespace hostprogram
