// What a pattern command changed, as the studio tells it: every changed
// entry with its notes before and after as its staff writes them, and how
// many entries of a layer changed, in which measures.
#pragma once

#include <nlohmann/json.hpp>
#include <vector>

#include "hostprogram/run/OpenedScore.h"
#include "hostprogram/run/RunOutcome.h"
#include "hostprogram/studio/StaffTitles.h"

namespace hostprogram {

// The changes of one command.
class ChangeReport {
 public:
  // The staves are named by their titles.
  ChangeReport(const OpenedScore& score, const StaffTitles& titles,
               std::vector<EntryChange> changes)
      : score_(score), titles_(titles), changes_(std::move(changes)) {}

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
  const OpenedScore& score_;
  const StaffTitles& titles_;
  std::vector<EntryChange> changes_;
};

}  // namespace hostprogram
