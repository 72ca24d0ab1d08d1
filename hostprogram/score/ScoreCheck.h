// The rules every score must keep whatever file it came from: staves,
// measures and layers that exist, nothing given twice, entries that the host
// can hold. Pitch names are checked where they are spelled, when the
// document is built.
#pragma once

#include <cstdint>
#include <string>

#include "hostprogram/score/Score.h"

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

 private:
  explicit ScoreCheck(const Score& score) : score_(score) {}

  void CheckCounts() const;
  void CheckKeys() const;
  void CheckStaff(const Score::Staff& staff) const;
  void CheckCells(const Score::Staff& staff) const;
  // What is wrong with an entry, or null.
  static const char* EntryProblem(const Score::Entry& entry);
  void CheckMeasure(uint16_t measure, const std::string& place) const;
  void CheckLayer(uint16_t layer, const std::string& place) const;

  const Score& score_;
};

}  // namespace hostprogram
