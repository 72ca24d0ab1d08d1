#include "bench/OrchestralScore.h"

#include <algorithm>
#include <vector>

#include "host/HostAbi.h"

namespace {

// Key values in the document's form: accidentals in the low byte (negative
// for flats), mode in bits 8-13.
constexpr uint16_t kMeasureKeys[] = {0x0000, 0x0002, 0x00FD, 0x0101, 0x0004, 0x01FE};
constexpr uint16_t kCellKeys[] = {0x0001, 0x00FF, 0x0000, 0x0103, 0x00FA};
constexpr int kMeasuresPerKey = 3;
constexpr int kStaffKinds = 4;
constexpr int kLowestStep = -7;
constexpr int kSteps = 21;

// A fixed, well mixed number for every place of the score, so that the score
// does not depend on the order in which it is built.
uint64_t Mix(uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

uint64_t Seed(uint16_t staff, uint16_t measure, uint16_t layer, int index) {
  return Mix((static_cast<uint64_t>(staff) << 40) | (static_cast<uint64_t>(measure) << 20) |
             (static_cast<uint64_t>(layer) << 8) | static_cast<uint64_t>(index));
}

// Durations depend on the place in the measure and the layer only, never on
// the staff: every staff has the same rhythm.
uint16_t DurationOf(uint16_t measure, uint16_t layer, int index) {
  return static_cast<uint16_t>(128 << ((measure * 7 + layer * 3 + index) % 3));
}

// A rest one time in eight, otherwise a chord of one to six different steps.
sim::Entry EntryAt(uint64_t seed, uint16_t duration, int32_t position) {
  sim::Entry entry;
  entry.duration = duration;
  entry.measurePosition = position;
  if (seed % 8 == 0) return entry;
  entry.entryFlags = hostabi::kEntryIsNote;
  const int size = 1 + static_cast<int>((seed >> 3) % 6);
  std::vector<int> steps;
  uint64_t bits = Mix(seed);
  while (static_cast<int>(steps.size()) < size) {
    const int step = kLowestStep + static_cast<int>(bits % kSteps);
    bits = Mix(bits);
    if (std::find(steps.begin(), steps.end(), step) == steps.end()) steps.push_back(step);
  }
  for (const int step : steps) {
    const auto id = static_cast<int16_t>(entry.notes.size() + 1);
    // Mostly as the key gives it, sometimes raised or lowered.
    const int pick = static_cast<int>(bits % 6);
    const auto alteration = static_cast<int16_t>(pick == 0 ? -1 : pick == 1 ? 1 : 0);
    bits = Mix(bits);
    entry.notes.push_back(sim::Note::InUse(static_cast<int16_t>(step), alteration, id));
  }
  return entry;
}

}  // namespace

sim::Document OrchestralScore::Build() const {
  sim::Document doc;
  for (int s = 1; s <= staves_; ++s) doc.AddStaff(static_cast<uint16_t>(s));
  doc.SetMeasureCount(static_cast<uint16_t>(measures_));
  doc.SetMaxLayers(kLayers);
  for (int m = 1; m <= measures_; ++m) {
    const auto at = static_cast<size_t>((m - 1) / kMeasuresPerKey) % std::size(kMeasureKeys);
    doc.SetKey(static_cast<uint16_t>(m), kMeasureKeys[at]);
  }
  for (int s = 1; s <= staves_; ++s) {
    AddStaffSettings(doc, static_cast<uint16_t>(s));
    AddEntries(doc, static_cast<uint16_t>(s));
  }
  return doc;
}

void OrchestralScore::AddStaffSettings(sim::Document& doc, uint16_t staff) const {
  const int kind = (staff - 1) % kStaffKinds;
  if (kind == 0) return;
  if (kind == 2) {
    doc.SetStaffSettings(staff, {true, false});
    return;
  }
  doc.SetStaffSettings(staff, {false, true});
  for (int m = 1; m <= measures_; ++m) {
    const auto measure = static_cast<uint16_t>(m);
    // Some cells have a detail without a key of their own.
    doc.SetCellKey(staff, measure, kCellKeys[static_cast<size_t>(m + staff) % std::size(kCellKeys)],
                   m % 4 != 1);
    if (kind != 3) continue;
    // From the fifth entry on the staff ignores the key, from the third
    // entry of the next measure it no longer does; every seventh measure
    // starts without independent keys.
    if (m % 4 == 0) {
      doc.ChangeStaffSettings(staff, measure, 4 * 256, {true, true});
    } else if (m % 4 == 1 && m > 1) {
      doc.ChangeStaffSettings(staff, measure, 2 * 256, {false, true});
    }
    if (m % 7 == 0) doc.ChangeStaffSettings(staff, measure, 0, {false, false});
    if (m % 7 == 1 && m > 1) doc.ChangeStaffSettings(staff, measure, 0, {false, true});
  }
}

void OrchestralScore::AddEntries(sim::Document& doc, uint16_t staff) const {
  for (int m = 1; m <= measures_; ++m) {
    const auto measure = static_cast<uint16_t>(m);
    for (uint16_t layer = 0; layer < kLayers; ++layer) {
      int32_t position = 0;
      for (int i = 0; i < kEntriesPerMeasure; ++i) {
        const uint16_t duration = DurationOf(measure, layer, i);
        doc.AddEntry({staff, measure, layer},
                     EntryAt(Seed(staff, measure, layer, i), duration, position));
        position += duration;
      }
    }
  }
}

sim::Region OrchestralScore::Source() const {
  return sim::Region::Slots(1, 1, 1, static_cast<int16_t>(measures_));
}

sim::Region OrchestralScore::Destination() const {
  return sim::Region::Slots(1, static_cast<int16_t>(staves_), 1, static_cast<int16_t>(measures_));
}

int64_t OrchestralScore::DestinationEntries() const {
  return DestinationFrames() * kEntriesPerMeasure;
}

int64_t OrchestralScore::DestinationFrames() const {
  return static_cast<int64_t>(staves_ - 1) * measures_ * kLayers;
}
