// Moves scores between the score model and the simulated host's document.
// Note names are spelled into pitch words, and back, under the key a
// musician reads them in (see CellSpelling).
#pragma once

#include <cstdint>
#include <vector>

#include "hostprogram/document/CellSpelling.h"
#include "hostprogram/document/CellsByStaff.h"
#include "hostprogram/document/SpelledNames.h"
#include "hostprogram/document/SpellingKeys.h"
#include "hostprogram/model/Score.h"
#include "simhost/Document.h"

namespace hostprogram {

// Building a document from a score, and reading its entries back.
class ScoreDocument {
 public:
  // Fills an empty document: measures and their keys, layers, staves in slot
  // order with their settings, settings changes and cell keys, then the
  // entries.
  // Throws a ProgramError naming the entry for a pitch name that NoteName
  // refuses.
  static void Build(const Score& score, sim::Document& document);
  // The steps of Build, for a document built as a score is read (see
  // StreamedBuild): the measures and their keys; one staff added, with its
  // settings, their changes and its cell keys; the layers; one cell's
  // entries, stored at once and numbered in order, as entries added one by
  // one would be, spelled by keys (made once the measures and the staff
  // are built).
  static void BuildMeasures(const Score& score, sim::Document& document);
  static void BuildStaff(const Score::Staff& staff, sim::Document& document);
  static void BuildLayers(const Score& score, sim::Document& document);
  static void BuildCell(uint16_t staff, const Score::Cell& cell, sim::Document& document,
                        SpellingKeys& keys, SpelledNames& names);

  // A score that holds the given staves (numbers only, and their cells) with
  // the entries the document holds for them, in measure and layer order.
  static Score Capture(const sim::Document& document, const std::vector<uint16_t>& staves);
  // The cells of one staff with the entries the document holds, in measure
  // and layer order.
  static std::vector<Score::Cell> CellsOf(const sim::Document& document, uint16_t staff);
  // One cell of the index, spelled by spelling, written over cell.
  static void CellOf(const CellsByStaff::Cell& of, const CellSpelling& spelling, Score::Cell& cell);

 private:
  // Every measure's key: that of the latest key change at or before it, C
  // major before the first.
  static void BuildKeys(const Score& score, sim::Document& document);
  static void BuildSettings(const Score::Staff& staff, sim::Document& document);
  // Fills a new entry with the document's form of given, its names spelled
  // under key; throws a ProgramError for a name that NoteName refuses.
  static void DocumentEntry(const Score::Entry& given, uint16_t key, SpelledNames& names,
                            sim::Entry& entry);
  // Writes an entry of the document over given.
  static void EntryOf(const CellSpelling& spelling, const sim::Entry& entry, Score::Entry& given);
};

}  // namespace hostprogram
