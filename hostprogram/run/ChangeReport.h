// What a pattern command changed, from the document's entries before and
// after it: every changed entry with its notes before and after, and how
// many entries of a layer changed, in which measures.
#pragma once

#include <nlohmann/json.hpp>
#include <vector>

#include "hostprogram/model/Score.h"
#include "hostprogram/run/OpenedScore.h"
#include "hostprogram/run/StaffTitles.h"
#include "hostprogram/run/WrittenPitches.h"

namespace hostprogram {

// The changes of one command.
class ChangeReport {
 public:
  // before and after hold every staff of the document; the staves are named
  // by their titles.
  ChangeReport(const OpenedScore& score, const StaffTitles& titles, const Score& before,
               const Score& after);

  // [{"staff", "staffLabel", "measure", "measureLabel", "layer", "entry",
  // "before": [names], "after": [names]}], entries counted from 1, a rest
  // having no names. The names are the pitches as the staff writes them; a
  // transposing staff's change also holds them at concert pitch, as the
  // document and the explanation hold them: "concert": {"before", "after"}.
  nlohmann::json Changed() const;

  // The changes of one layer (counted from 1) of a staff: how many entries,
  // and the labels of their measures in order.
  struct LayerChanges {
    size_t entries = 0;
    std::vector<std::string> measures;
  };
  LayerChanges Of(uint16_t staff, uint16_t layer) const;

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
  const StaffTitles& titles_;
  WrittenPitches written_;
  std::vector<Change> changes_;
};

}  // namespace hostprogram
