/*
 * Both answers scan the layers afresh, with no cached state.
 */
#include "hostprogram/explain/Explanation.h"

#include <algorithm>

namespace hostprogram {

namespace {

// The other outcomes stand for layers whose entries were not compared.
bool Examined(Explanation::Outcome outcome) {
  return outcome == Explanation::Outcome::Matched ||
         outcome == Explanation::Outcome::EntryCountsDiffer ||
         outcome == Explanation::Outcome::DurationsDiffer;
}

}  // namespace

bool Explanation::AnyMatched() const {
  return std::any_of(layers.begin(), layers.end(),
                     [](const Layer& layer) { return layer.outcome == Outcome::Matched; });
}

bool Explanation::NoneMatched() const {
  const bool examined = std::any_of(layers.begin(), layers.end(),
                                    [](const Layer& layer) { return Examined(layer.outcome); });
  // Without layers, or with just hidden, empty or overlapping ones, the answer is false, as
  // nothing was examined.
  return examined && !AnyMatched();
}

}  // namespace hostprogram
