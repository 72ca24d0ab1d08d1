// The rules every score must keep whatever file it came from: staves,
// measures and layers that exist, nothing given twice, entries that the host
// can hold, listed in time order without overlapping. Pitch names are checked where they are
// spelled, when the document is built.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "hostprogram/model/Score.h"

namespace hostprogram {

// Checks a score; the first broken rule is thrown as a ProgramError that names
// its place ("staff 2, measure 5, layer 1").
class ScoreCheck {
 public:
  static constexpr int32_t kMaxMeasures = 32767;
  static constexpr int32_t kMaxStaffNumber = 32767;
  static constexpr uint16_t kMaxLayers = 32;
  // An entry frame counts its entries in 16 bits.
  static constexpr size_t kMaxEntriesPerCell = 32767;

  static void Check(const Score& score);

  // A cell's measure and layer, and the cells of a staff seen so far.
  using CellKey = std::pair<uint16_t, uint16_t>;
  struct CellsSeen {
    std::vector<CellKey> rising;  // from the first, while they rise
    std::set<CellKey> others;
  };
  // The rules of one cell of a staff, for cells checked one at a time as
  // they are read instead of held in the staff; seen holds the staff's
  // cells checked before it. Check checks every cell with it.
  static void CheckCell(const Score& score, const Score::Staff& staff, const Score::Cell& cell,
                        CellsSeen& seen);

 private:
  explicit ScoreCheck(const Score& score) : score_(score) {}

  void CheckCounts() const;
  void CheckKeys() const;
  void CheckStaff(const Score::Staff& staff) const;
  void CheckCells(const Score::Staff& staff) const;
  // What is wrong with an entry, or null.
  static const char* EntryProblem(const Score::Entry& entry);
  // What is wrong with the place in time of the entry at index, which
  // starts before the entry before it ends.
  static std::string OrderProblem(const Score::Cell& cell, size_t index);
  void CheckMeasure(uint16_t measure, const std::string& place) const;
  void CheckLayer(uint16_t layer, const std::string& place) const;

  const Score& score_;
};

}  // namespace hostprogram
