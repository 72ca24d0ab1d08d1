/*
 * Keeps a map per staff from a measure to the transposition starting there; At takes the last
 * entry at or before the measure asked for, and Set uses At to skip a value that already holds.
 * Staves count from 1.
 */
#include "hostprogram/musicxml/TranspositionTable.h"

namespace hostprogram {

TranspositionTable::TranspositionTable(uint16_t staffCount) : changes_(staffCount) {}

void TranspositionTable::Set(uint16_t staff, uint16_t measure, const Transposition& transposition) {
  if (At(staff, measure) != transposition) changes_[staff - 1][measure] = transposition;
}

Transposition TranspositionTable::At(uint16_t staff, uint16_t measure) const {
  const auto& changes = changes_[staff - 1];
  const auto after = changes.upper_bound(measure);
  return after == changes.begin() ? Transposition{} : std::prev(after)->second;
}

std::string TranspositionTable::Describe(uint16_t staff, const ScoreLayout& layout) const {
  const auto& changes = changes_[staff - 1];
  if (changes.empty()) return "";
  // A staff whose first change comes after measure 1 is at concert pitch until then, so the text
  // begins with that.
  std::string text = changes.begin()->first == 1 ? "" : Transposition{}.Describe();
  for (const auto& [measure, transposition] : changes) {
    if (!text.empty()) text += "; from measure " + layout.MeasureNumber(measure) + " ";
    text += transposition.Describe();
  }
  return text;
}

}  // namespace hostprogram
