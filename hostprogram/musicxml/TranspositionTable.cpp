#include "hostprogram/musicxml/TranspositionTable.h"

namespace hostprogram {

TranspositionTable::TranspositionTable(uint16_t staffCount, uint16_t measureCount)
    : staffCount_(staffCount),
      measureCount_(measureCount),
      transpositions_(static_cast<size_t>(staffCount) * measureCount) {}

void TranspositionTable::Set(uint16_t staff, uint16_t measure,
                             const Transposition& transposition) {
  transpositions_[Index(staff, measure)] = transposition;
}

const Transposition& TranspositionTable::At(uint16_t staff, uint16_t measure) const {
  return transpositions_[Index(staff, measure)];
}

std::string TranspositionTable::Describe(uint16_t staff, const ScoreLayout& layout) const {
  std::string text;
  bool transposing = false;
  for (uint16_t measure = 1; measure <= measureCount_; ++measure) {
    const Transposition& now = At(staff, measure);
    transposing = transposing || !now.IsNone();
    if (measure > 1 && now == At(staff, static_cast<uint16_t>(measure - 1))) continue;
    if (measure > 1) text += "; from measure " + layout.MeasureNumber(measure) + " ";
    text += now.Describe();
  }
  return transposing ? text : "";
}

size_t TranspositionTable::Index(uint16_t staff, uint16_t measure) const {
  return static_cast<size_t>(measure - 1) * staffCount_ + (staff - 1);
}

}  // namespace hostprogram
