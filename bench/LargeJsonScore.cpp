/*
 * Builds a score from loops over its places: Make lays out the key changes, then fills each staff
 * with the cells that MakeCell returns. The content of an entry comes from a hash of its staff,
 * measure and index, with no random state, so the same size gives the same score on every run.
 */
#include "bench/LargeJsonScore.h"

#include <cstdint>
#include <string>

#include "hostprogram/model/KeyCode.h"

namespace {

constexpr uint16_t kQuarter = 1024;
constexpr int kMeasuresPerKey = 16;
constexpr int kKeyFifths[] = {0, 1, -2, 3, -1, 2};
constexpr const char* kPitches[] = {"C4", "D4",  "E4", "F#4", "G4", "A4", "Bb4", "B4",
                                    "C5", "Eb5", "E5", "G3",  "A3", "B3", "D3",  "F3"};
constexpr int kPitchCount = sizeof kPitches / sizeof kPitches[0];

// A fixed, well mixed number for every place of the score.
uint64_t Mix(uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

}  // namespace

hostprogram::Score LargeJsonScore::Make() const {
  hostprogram::Score score;
  score.measureCount = static_cast<uint16_t>(measures_);
  for (int m = 1; m <= measures_; m += kMeasuresPerKey) {
    // Measure 1 takes index 0 and measure 17 index 17 / 16 = 1; at measure 97 the index 6 wraps to
    // 0 and the list starts again.
    const int fifths = kKeyFifths[(m / kMeasuresPerKey) % std::size(kKeyFifths)];
    score.keys.push_back(
        {static_cast<uint16_t>(m), hostprogram::KeyCode::FromFifths(fifths, false)});
  }
  for (int s = 1; s <= staves_; ++s) {
    hostprogram::Score::Staff staff;
    staff.number = static_cast<uint16_t>(s);
    staff.name = "Staff " + std::to_string(s);
    for (int m = 1; m <= measures_; ++m) staff.cells.push_back(MakeCell(s, m));
    score.staves.push_back(std::move(staff));
  }
  return score;
}

hostprogram::Score::Cell LargeJsonScore::MakeCell(int staff, int measure) const {
  hostprogram::Score::Cell cell{static_cast<uint16_t>(measure), 1, {}};
  for (int i = 0; i < kEntriesPerMeasure; ++i) {
    // Staff, measure and index sit in separate bit ranges, so no two places hash the same input.
    uint64_t bits = Mix((static_cast<uint64_t>(staff) << 32) |
                        (static_cast<uint64_t>(measure) << 8) | static_cast<uint64_t>(i));
    hostprogram::Score::Entry entry{kQuarter, i * kQuarter, {}};
    if (bits % 8 != 0) {
      const int size = 1 + static_cast<int>((bits >> 3) % 3);
      const int first = static_cast<int>((bits >> 8) % kPitchCount);
      // Steps of 5 through 16 names cannot repeat a name within three notes: first = 14 gives 14,
      // 3 and 8.
      for (int n = 0; n < size; ++n) entry.notes.push_back(kPitches[(first + 5 * n) % kPitchCount]);
    }
    cell.entries.push_back(std::move(entry));
  }
  return cell;
}
