/*
 * Walks two lists of entries in step and hands each pair to the pitch operation chosen by op. The
 * pairs share one PitchKeyCache, so a key looked up for one pair serves the later ones too.
 */
#include "engine/LayerPairing.h"

#include <algorithm>

#include "engine/PitchKeyCache.h"
#include "engine/PitchOperations.h"
#include "engine/SourceChord.h"
#include "entries/FCNoteEntry.h"
#include "entries/FCNoteEntryLayer.h"

namespace {

// The source is not const because its chord stores the pitches and MIDI keys it works out.
void ApplyToPair(SourceChord& source, FCNoteEntry& destination, PatternOperation op,
                 PitchKeyCache& keys) {
  switch (op) {
    case PatternOperation::Differences:
      ApplyDifferences(source, destination, keys);
      break;
    case PatternOperation::Merge:
      ApplyMerge(source, destination, keys);
      break;
    case PatternOperation::Unisons:
      ApplyUnisons(source, destination, keys);
      break;
  }
}

}  // namespace

void ApplyToEntryPairs(std::vector<SourceChord>& source,
                       const std::vector<FCNoteEntry*>& destination, PatternOperation op,
                       PitchKeyCache& keys) {
  // The longer list's surplus is left alone: 5 source and 3 destination entries give 3 pairs.
  const size_t pairs = std::min(source.size(), destination.size());
  for (size_t i = 0; i < pairs; ++i) ApplyToPair(source[i], *destination[i], op, keys);
}

bool ApplyToLayerPair(const FCNoteEntryLayer& sourceLayer, FCNoteEntryLayer& destinationLayer,
                      const FCMusicRegion& sourceRegion, const FCMusicRegion& destinationRegion,
                      PatternOperation op) {
  // Neither layer is loaded here, so the caller must have loaded both.
  PitchKeyCache keys;
  std::vector<SourceChord> source = SourceChordsOf(sourceLayer.EntriesInRegion(sourceRegion));
  ApplyToEntryPairs(source, destinationLayer.EntriesInRegion(destinationRegion), op, keys);
  return destinationLayer.SaveFrames();
}
