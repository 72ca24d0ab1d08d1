// An Explanation in words, one line for each finding: the layers rewritten,
// those passed over and why, and the chords that could not take all the
// pitches. Staves that fare alike in a layer share one line (a long list
// cut with a count), and layers whose lines are alike share them.
//
//   layer 1: 2 Oboe, 3 Clarinet have the source's rhythm: rewritten
//   layer 1: 4 Bassoon passed over: 1 entry inside the destination, 3 inside the source
//   layers 2-4: 2 Oboe, 3 Clarinet, 4 Bassoon passed over: the source staff has no entries in the
//   layer 2 Oboe layer 1, measure 2, position 0: the chord has 12 notes; C5, E5 not added
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "hostprogram/explain/Explanation.h"

namespace hostprogram {

// Putting explanations in words.
class ExplanationText {
 public:
  // How staves, measures and lengths are shown: staff and measure labels,
  // and a duration or position of the document in the user's units.
  struct Labels {
    std::function<std::string(uint16_t staff)> staff;
    std::function<std::string(uint16_t measure)> measure;
    std::function<int64_t(int64_t length)> length;
  };

  static std::vector<std::string> Lines(const Explanation& explanation, const Labels& labels);

 private:
  static std::vector<std::string> LayerLines(const Explanation& explanation, uint16_t layer,
                                             const Labels& labels);
  static std::string Finding(const Explanation::Layer& layer, const Labels& labels);
  static std::string Lasting(const Explanation::EntryPlace& place, const Labels& labels);
  static std::string Place(const Explanation::EntryPlace& place, const Labels& labels);
  static std::string Crowded(const Explanation::CrowdedChord& chord, const Labels& labels);
};

}  // namespace hostprogram
