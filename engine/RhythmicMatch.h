// Whether a destination passage has the rhythm of the source passage: the
// same number of entries inside the two regions, and pairwise equal
// durations. Positions, rests and pitches play no part.
#pragma once

#include <vector>

class FCMusicRegion;
class FCNoteEntry;
class FCNoteEntryLayer;

bool EntriesMatchRhythmically(const std::vector<FCNoteEntry*>& source,
                              const std::vector<FCNoteEntry*>& destination);

bool LayersMatchRhythmically(const FCNoteEntryLayer& sourceLayer,
                             const FCNoteEntryLayer& destinationLayer,
                             const FCMusicRegion& sourceRegion,
                             const FCMusicRegion& destinationRegion);
