/*
 * Walks two documents from the coarse to the fine and stops at the first mismatch, returning it as
 * text. Staves and measures come first, because the key comparison and the cell walk build on
 * their being equal. EntryDifference also serves on its own for single entries.
 */
#include "fuzz/DocumentComparison.h"

#include <algorithm>

#include "host/HostAbi.h"

namespace {

// Chords with the same pitches in another order count as different, as do chords of unequal size.
bool SamePitches(const sim::Entry& a, const sim::Entry& b) {
  return std::equal(a.notes.begin(), a.notes.end(), b.notes.begin(), b.notes.end(),
                    [](const sim::Note& x, const sim::Note& y) {
                      return x.pitchWord1 == y.pitchWord1 && x.pitchWord2 == y.pitchWord2;
                    });
}

}  // namespace

std::string DocumentComparison::FirstDifference(const sim::Document& a, const sim::Document& b) {
  if (a.ScoreOrder() != b.ScoreOrder()) return "other staves";
  if (a.MeasureCount() != b.MeasureCount()) return "another number of measures";
  if (const std::string keys = KeyDifference(a, b); !keys.empty()) return keys;
  const auto cellsA = a.AllEntries();
  const auto cellsB = b.AllEntries();
  // The two cell lists are walked in step, which relies on both documents listing their cells in
  // the same order.
  auto itB = cellsB.begin();
  for (const auto& [cell, entries] : cellsA) {
    if (itB == cellsB.end() || itB->first != cell) return cell.ToString() + ": only in one";
    const auto& other = itB->second;
    if (entries.size() != other.size()) return cell.ToString() + ": another number of entries";
    for (size_t i = 0; i < entries.size(); ++i) {
      const std::string difference = EntryDifference(entries[i], other[i]);
      if (!difference.empty()) {
        return cell.ToString() + " entry " + std::to_string(i + 1) + ": " + difference;
      }
    }
    ++itB;
  }
  // Cells left over here exist only in b, whose list went on after a's had ended.
  if (itB != cellsB.end()) return itB->first.ToString() + ": only in one";
  return "";
}

// Takes staves and measures from a alone, so the caller must first have found them equal in b.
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
  // Tested before the pitches so that a rest against a chord gets its own message.
  if ((a.entryFlags & hostabi::kEntryIsNote) != (b.entryFlags & hostabi::kEntryIsNote)) {
    return "a rest in one, notes in the other";
  }
  if (!SamePitches(a, b)) return "other pitches";
  return "";
}
