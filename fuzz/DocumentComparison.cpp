/*
 * Compares two documents from the coarsest facts to the finest and returns a text for the first
 * mismatch, or an empty string. Staves, measure counts and keys are settled first, so the key
 * check can loop over the staves and measures of one document for both. The two public functions
 * share this walk; their flag only decides whether one entry of the first document may match a run
 * of shorter entries in the second.
 */
#include "fuzz/DocumentComparison.h"

#include <algorithm>

#include "host/HostAbi.h"

namespace {

bool SamePitches(const sim::Entry& a, const sim::Entry& b) {
  // With both end iterators given, chords of different sizes compare unequal; two rests without
  // notes compare equal.
  return std::equal(a.notes.begin(), a.notes.end(), b.notes.begin(), b.notes.end(),
                    [](const sim::Note& x, const sim::Note& y) {
                      return x.pitchWord1 == y.pitchWord1 && x.pitchWord2 == y.pitchWord2;
                    });
}

}  // namespace

std::string DocumentComparison::FirstDifference(const sim::Document& a, const sim::Document& b) {
  return Difference(a, b, false);
}

std::string DocumentComparison::FirstDifferenceOfWritten(const sim::Document& a,
                                                         const sim::Document& b) {
  return Difference(a, b, true);
}

std::string DocumentComparison::Difference(const sim::Document& a, const sim::Document& b,
                                           bool tiedRuns) {
  if (a.ScoreOrder() != b.ScoreOrder()) return "other staves";
  if (a.MeasureCount() != b.MeasureCount()) return "another number of measures";
  if (const std::string keys = KeyDifference(a, b); !keys.empty()) return keys;
  const auto cellsA = a.AllEntries();
  const auto cellsB = b.AllEntries();
  auto itB = cellsB.begin();
  for (const auto& [cell, entries] : cellsA) {
    // The cells are walked in step, so both lists must come in the same address order.
    if (itB == cellsB.end() || itB->first != cell) return cell.ToString() + ": only in one";
    const std::string difference = CellDifference(entries, itB->second, tiedRuns);
    if (!difference.empty()) return cell.ToString() + difference;
    ++itB;
  }
  if (itB != cellsB.end()) return itB->first.ToString() + ": only in one";
  return "";
}

std::string DocumentComparison::CellDifference(const std::vector<sim::Entry>& a,
                                               const std::vector<sim::Entry>& b, bool tiedRuns) {
  size_t j = 0;
  for (size_t i = 0; i < a.size(); ++i, ++j) {
    if (j >= b.size()) return ": another number of entries";
    std::string difference = EntryDifference(a[i], b[j]);
    // For example, 1280 at position 0 matches 1024 at 0 followed by 256 at 1024: lasted goes from
    // 1024 to 1280 and the difference is cleared. A run that stops short or overshoots keeps it.
    if (!difference.empty() && tiedRuns && a[i].measurePosition == b[j].measurePosition &&
        SamePitches(a[i], b[j]) && b[j].duration < a[i].duration) {
      // Pieces of the same pitches, each where the one before ends.
      int64_t lasted = b[j].duration;
      while (lasted < a[i].duration && j + 1 < b.size() && SamePitches(a[i], b[j + 1]) &&
             b[j + 1].measurePosition == b[j].measurePosition + b[j].duration) {
        // Leaves j on the last piece taken, so the loop's own step moves to the entry after the
        // run.
        lasted += b[++j].duration;
      }
      if (lasted == a[i].duration) difference.clear();
    }
    if (!difference.empty()) return " entry " + std::to_string(i + 1) + ": " + difference;
  }
  // Entries of b left over once a is used up also count as a difference.
  return j == b.size() ? "" : ": another number of entries";
}

std::string DocumentComparison::KeyDifference(const sim::Document& a, const sim::Document& b) {
  for (const uint16_t staff : a.ScoreOrder()) {
    for (uint16_t measure = 1; measure <= a.MeasureCount(); ++measure) {
      if (a.KeyInEffect(staff, measure) != b.KeyInEffect(staff, measure)) {
        return "staff " + std::to_string(staff) + " measure " + std::to_string(measure) +
               ": another key";
      }
    }
  }
  return "";
}

std::string DocumentComparison::EntryDifference(const sim::Entry& a, const sim::Entry& b) {
  if (a.duration != b.duration) return "another duration";
  if (a.measurePosition != b.measurePosition) return "another position";
  if ((a.entryFlags & hostabi::kEntryIsNote) != (b.entryFlags & hostabi::kEntryIsNote)) {
    return "a rest in one, notes in the other";
  }
  if (!SamePitches(a, b)) return "other pitches";
  return "";
}
