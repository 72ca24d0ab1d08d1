/*
 * Builds the score in code: Measure lays chords end to end, Staff gathers the cells under a number
 * and a name, and Make puts the staves together. An entry with an empty note list still takes up
 * its duration, which is how a staff can pause and keep the rhythm of the others.
 */
#include "hostprogram/cli/DemoScore.h"

#include "hostprogram/model/KeyCode.h"

namespace hostprogram {

namespace {

constexpr uint16_t kQuarter = 1024;
constexpr uint16_t kHalf = 2 * kQuarter;
constexpr uint16_t kWhole = 4 * kQuarter;

using Notes = std::vector<std::string>;

// One measure of entries, one after the other from the measure's start.
Score::Cell Measure(uint16_t measure, const std::vector<std::pair<uint16_t, Notes>>& chords) {
  Score::Cell cell{measure, 1, {}};
  int32_t position = 0;
  for (const auto& [duration, notes] : chords) {
    // Quarter, quarter, half thus start at 0, 1024 and 2048, and the measure ends at 4096.
    cell.entries.push_back({duration, position, notes});
    position += duration;
  }
  return cell;
}

Score::Staff Staff(uint16_t number, const char* name, std::vector<Score::Cell> cells) {
  Score::Staff staff;
  staff.number = number;
  staff.name = name;
  staff.cells = std::move(cells);
  return staff;
}

}  // namespace

Score DemoScore::Make() {
  Score score;
  score.measureCount = 2;
  // The key does not alter the note names below, which carry their own sharps: F#4, not F4.
  score.keys = {{1, KeyCode::FromFifths(1, false)}};
  // The staff numbers must stay in step with the constants of DemoScore, by which Demo picks its
  // passages.
  score.staves = {
      Staff(1, "Flute",
            {Measure(1, {{kQuarter, {"G4", "B4"}}, {kQuarter, {"A4"}}, {kHalf, {"F#4", "A4"}}}),
             Measure(2, {{kHalf, {"G4", "D5"}}, {kHalf, {}}})}),
      Staff(2, "Oboe",
            {Measure(1, {{kQuarter, {"G4"}}, {kQuarter, {"C5"}}, {kHalf, {"F#4"}}}),
             Measure(2, {{kHalf, {}}, {kHalf, {"D5"}}})}),
      Staff(3, "Clarinet",
            {Measure(
                 1, {{kQuarter, {"B3", "D4", "G4"}}, {kQuarter, {}}, {kHalf, {"D4", "F#4", "A4"}}}),
             Measure(2, {{kHalf, {"G4"}}, {kHalf, {"B4"}}})}),
      Staff(4, "Bassoon",
            {Measure(1, {{kWhole, {"G3"}}}), Measure(2, {{kHalf, {"D3"}}, {kHalf, {"G3"}}})}),
  };
  return score;
}

}  // namespace hostprogram
