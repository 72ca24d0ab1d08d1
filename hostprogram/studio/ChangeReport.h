// What a pattern command changed, from the document's entries before and
// after it: every changed entry with its notes before and after, and for
// each layer of the destination whether the command rewrote it.
#pragma once

#include <nlohmann/json.hpp>
#include <vector>

#include "hostprogram/program/OpenedScore.h"
#include "hostprogram/score/Score.h"

namespace hostprogram {

// The changes of one command.
class ChangeReport {
 public:
  // before and after hold every staff of the document.
  ChangeReport(const OpenedScore& score, const Score& before, const Score& after);

  // [{"staff", "staffLabel", "measure", "measureLabel", "layer", "entry",
  // "before": [names], "after": [names]}], entries counted from 1, a rest
  // having no names.
  nlohmann::json Changed() const;

  // {"text", "layers": [{"staff", "staffLabel", "layer", "changedEntries",
  // "measures": [labels]}]} for every layer of the destination that holds
  // entries there, in score order: staves are the destination's, its
  // measures first to last.
  nlohmann::json Explanation(const std::vector<uint16_t>& staves, uint16_t firstMeasure,
                             uint16_t lastMeasure) const;

 private:
  struct Change {
    uint16_t staff;
    uint16_t measure;
    uint16_t layer;
    size_t entry;
    Score::Entry before;
    Score::Entry after;
  };

  const OpenedScore& score_;
  const Score& before_;
  std::vector<Change> changes_;
};

}  // namespace hostprogram
