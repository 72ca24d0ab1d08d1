#include "engine/PatternRun.h"

#include <cstdint>
#include <vector>

#include "engine/LayerPairing.h"
#include "engine/PitchKeyCache.h"
#include "engine/RegionOverlap.h"
#include "engine/RhythmicMatch.h"
#include "engine/SourceChord.h"
#include "entries/FCNoteEntryLayer.h"
#include "host/HostCalls.h"
#include "score/FCMusicRegion.h"

namespace {

constexpr const char* kNoMatchMessage =
    "No destination layers were found that matched the source layer(s) rhytmically.";

// What one run keeps while it walks the layers: its two counters, and the
// keys and staff settings its pitch comparisons have looked up so far.
struct RunState {
  int32_t matched = 0;
  int32_t unmatched = 0;
  PitchKeyCache keys;
};

// Examines the destination layer of one layer index on one staff; a match is
// rewritten from the source entries and saved.
void RunDestinationLayer(std::vector<SourceChord>& sourceChords, int16_t layerIndex, int16_t staff,
                         const FCMusicRegion& destination, PatternOperation op, RunState& run) {
  FCNoteEntryLayer layer(layerIndex, staff, destination.StartMeasure(), destination.EndMeasure());
  layer.skipHiddenLayer = true;
  layer.LoadFrames();
  const std::vector<FCNoteEntry*> entries = layer.EntriesInRegion(destination);
  if (!EntriesMatchRhythmically(sourceChords, entries)) {
    ++run.unmatched;
    return;
  }
  ++run.matched;
  ApplyToEntryPairs(sourceChords, entries, op, run.keys);
  layer.SaveFrames();
}

// One layer index: the source layer is loaded once and only read, so its
// chords' pitches, once worked out, serve every destination staff.
void RunLayer(int16_t layerIndex, int16_t sourceStaff, const FCMusicRegion& source,
              const FCMusicRegion& destination, PatternOperation op, RunState& run) {
  FCNoteEntryLayer sourceLayer(layerIndex, sourceStaff, source.StartMeasure(), source.EndMeasure());
  sourceLayer.skipHiddenLayer = true;
  sourceLayer.LoadFrames();
  if (sourceLayer.Count() == 0) return;
  std::vector<SourceChord> sourceChords = SourceChordsOf(sourceLayer.EntriesInRegion(source));
  for (int32_t slot = destination.startSlot; slot <= destination.endSlot; ++slot) {
    const int16_t staff =
        host::SlotToStaff(static_cast<uint16_t>(slot), destination.startSlotContext);
    if (staff == sourceStaff && RegionsOverlap(source, destination)) continue;
    RunDestinationLayer(sourceChords, layerIndex, staff, destination, op, run);
  }
}

}  // namespace

bool ApplyPattern(const FCMusicRegion& source, const FCMusicRegion& destination,
                  std::string& message, PatternOperation op) {
  const int16_t sourceStaff =
      host::SlotToStaff(static_cast<uint16_t>(source.startSlot), source.startSlotContext);
  RunState run;
  for (int32_t layer = 0; layer < host::MaxLayers(); ++layer) {
    RunLayer(static_cast<int16_t>(layer), sourceStaff, source, destination, op, run);
  }
  if (run.matched != 0 || run.unmatched == 0) return true;
  message = kNoMatchMessage;
  return false;
}
