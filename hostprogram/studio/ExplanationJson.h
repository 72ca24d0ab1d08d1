// The host program's explanation of a pattern command as the studio's
// answer gives it: for every layer of every destination staff whether the
// module rewrote it or passed it over, and why, with the entries that
// decided it and how many of its entries the command changed; the chords
// that could not take all the source's pitches; and all of it in words.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "hostprogram/explain/Explanation.h"
#include "hostprogram/explain/ExplanationText.h"
#include "hostprogram/studio/ChangeReport.h"

namespace hostprogram {

// An explanation as JSON.
class ExplanationJson {
 public:
  // {"sourceOnOneStaff", "layers": [{"staff", "staffLabel", "layer",
  // "outcome", "rewritten", "sourceEntries", "destinationEntries",
  // "changedEntries", "changedMeasures", and for "durationsDiffer" "entry",
  // "source" and "destination" as {"measure", "position", "duration"}}],
  // "crowded": [{"staff", "staffLabel", "layer", "measure", "position",
  // "notes", "leftOut"}], "text"}; measures by their labels, positions and
  // durations in the user's units (1024 to a quarter note).
  static nlohmann::json Of(const Explanation& explanation, const std::vector<std::string>& words,
                           const ExplanationText::Labels& labels, const ChangeReport& changes);

  // "matched", "layerHidden", "sourceLayerEmpty", "overlapsSource",
  // "entryCountsDiffer", "durationsDiffer".
  static std::string OutcomeName(Explanation::Outcome outcome);
};

}  // namespace hostprogram
