// Pairs the entries of a source and a destination layer by their order inside
// the two regions and rewrites each destination entry from its pair.
#pragma once

#include <vector>

#include "engine/PatternOperation.h"

class FCMusicRegion;
class FCNoteEntry;
class FCNoteEntryLayer;
class PitchKeyCache;
class SourceChord;

// Applies the operation to source[i] and destination[i] for every i that both
// lists reach, with the command's keys; the source entries are only read,
// what their comparisons work out is kept in their SourceChords.
void ApplyToEntryPairs(std::vector<SourceChord>& source,
                       const std::vector<FCNoteEntry*>& destination, PatternOperation op,
                       PitchKeyCache& keys);

// Pairs the entries inside the two regions, applies the operation and saves
// the destination layer, also when no entry lies inside; the save's result.
// Its key lookups are cached for this one pairing.
bool ApplyToLayerPair(const FCNoteEntryLayer& sourceLayer, FCNoteEntryLayer& destinationLayer,
                      const FCMusicRegion& sourceRegion, const FCMusicRegion& destinationRegion,
                      PatternOperation op);
