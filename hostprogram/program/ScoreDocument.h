// Moves scores between the score model and the simulated host's document.
// Note names are spelled into pitch words, and back, under the key a
// musician reads them in: the key in effect at the cell, or no key at all
// where the staff ignores key signatures (there a written sharp is a sharp
// whatever the key, as the host sounds it).
#pragma once

#include <cstdint>
#include <vector>

#include "hostprogram/score/Score.h"
#include "simhost/Document.h"

namespace hostprogram {

// Building a document from a score, and reading its entries back.
class ScoreDocument {
 public:
  // Fills an empty document: staves in slot order, measures and their keys,
  // layers, staff settings and their changes, cell keys, then the entries.
  // Throws a ProgramError naming the entry for a pitch name that NoteName
  // refuses.
  static void Build(const Score& score, sim::Document& document);

  // A score that holds the given staves (numbers only, and their cells) with
  // the entries the document holds for them, in measure and layer order.
  static Score Capture(const sim::Document& document, const std::vector<uint16_t>& staves);

  // The key under which an entry's note names are spelled.
  static uint16_t SpellingKey(const sim::Document& document, uint16_t staff, uint16_t measure,
                              int32_t position);
  // The same, the key in effect at the cell already known.
  static uint16_t SpellingKey(const sim::Document& document, uint16_t staff, uint16_t measure,
                              int32_t position, uint16_t keyInEffect);

 private:
  // Every measure's key: that of the latest key change at or before it, C
  // major before the first.
  static void BuildKeys(const Score& score, sim::Document& document);
  static void BuildStaff(const Score::Staff& staff, sim::Document& document);
  static void BuildEntries(const Score::Staff& staff, sim::Document& document);
  // The document's form of an entry, its names spelled under key; throws a
  // ProgramError for a name that NoteName refuses.
  static sim::Entry DocumentEntry(const Score::Entry& given, uint16_t key);
  static Score::Entry EntryOf(const sim::Document& document, const sim::CellAddress& cell,
                              uint16_t keyInEffect, const sim::Entry& entry);
};

}  // namespace hostprogram
