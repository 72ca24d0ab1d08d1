// The transposition of every staff and measure of a score.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "hostprogram/musicxml/ScoreLayout.h"
#include "hostprogram/musicxml/Transposition.h"

namespace hostprogram {

// A part's <transpose> holds for its staves (or, with a number, for that
// staff) from the measure it is given in until the next one. As with keys,
// one given anywhere in a measure holds for the whole measure. The table
// keeps each staff's changes alone, so that it stays small however many
// measures the score has.
class TranspositionTable {
 public:
  explicit TranspositionTable(uint16_t staffCount);

  // The staff's transposition from measure on; measures are set in order.
  void Set(uint16_t staff, uint16_t measure, const Transposition& transposition);
  Transposition At(uint16_t staff, uint16_t measure) const;

  // How the staff is written against concert pitch, with the measure of
  // each change ("written a major 2nd higher; from measure 5 written a minor
  // 3rd higher"); empty for a staff written at concert pitch throughout.
  std::string Describe(uint16_t staff, const ScoreLayout& layout) const;

 private:
  // Each staff's transpositions by the measure they start in.
  std::vector<std::map<uint16_t, Transposition>> changes_;
};

}  // namespace hostprogram
