// A JSON score file read straight into a document: each staff's cells are
// checked, spelled and stored as they are read, never all held, so that
// opening a large score makes no copy of its entries and names. A cell is
// checked and spelled under what the file gives before it: the measure
// count, the layer count and the keys before the staves, a staff's number,
// settings, their changes and cell keys before its cells (the order in which
// the program writes a score). A file that gives one of these after the
// cells, or that has any problem at all, is left to the long way
// (JsonScoreFile::Load, then ScoreDocument::Build), which reads it whole and
// names the problem as it always has.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hostprogram/document/SpelledNames.h"
#include "hostprogram/document/SpellingKeys.h"
#include "hostprogram/model/Score.h"
#include "hostprogram/model/ScoreCheck.h"
#include "simhost/Document.h"

namespace hostprogram {

// Building a document as its score file is read.
class StreamedBuild {
 public:
  // The score of the JSON file that bytes hold, without its cells, the
  // document built from it as ScoreDocument::Build builds it; none, and the
  // document as it was, where the file is to be read the long way.
  static std::optional<Score> Read(std::string_view bytes, sim::Document& document);

 private:
  // Stops the reading where a cell comes before what it is built under.
  struct OutOfOrder {};

  // The fields of the score that its cells are checked and spelled under.
  struct Measures {
    uint16_t measureCount = 0;
    uint16_t layerCount = 0;
    std::vector<Score::MeasureKey> keys;

    bool operator==(const Measures&) const = default;
  };

  explicit StreamedBuild(sim::Document& document) : document_(document) {}

  static Measures MeasuresOf(const Score& score);
  // Checks and stores a cell of staff, with the score and the staff as far
  // as they are read.
  void Take(const Score& score, const Score::Staff& staff, const Score::Cell& cell);
  // Adds the staves of the score before count that the document lacks.
  void AddStaves(const Score& score, size_t count);
  void AddStaff(const Score::Staff& staff);
  // Once the whole file is read: whether the cells were built under what
  // the score says; then adds the staves after the last one with cells,
  // and the layers.
  bool Finish(const Score& score);

  sim::Document& document_;
  // What the cells were built under, as it stood when they came: the
  // measures once a cell came, each staff added (it has no cells).
  std::optional<Measures> measures_;
  std::vector<Score::Staff> staves_;
  ScoreCheck::CellsSeen seen_;  // the cells of the last staff added
  // Made once the measures are built.
  std::optional<SpellingKeys> keys_;
  SpelledNames names_;
};

}  // namespace hostprogram
