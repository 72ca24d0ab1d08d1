// Whether a destination passage has the rhythm of the source passage: the
// same number of entries inside the two regions, and pairwise equal
// durations. Positions, rests and pitches play no part.
//
// The pairs are compared from the last to the first: the destination's
// entries were just listed from the first on, so the last of them are the
// ones still at hand, and the operation that follows a match walks them from
// the first on again.
#pragma once

#include <vector>

class FCMusicRegion;
class FCNoteEntry;
class FCNoteEntryLayer;
class SourceChord;

bool EntriesMatchRhythmically(const std::vector<SourceChord>& source,
                              const std::vector<FCNoteEntry*>& destination);

bool LayersMatchRhythmically(const FCNoteEntryLayer& sourceLayer,
                             const FCNoteEntryLayer& destinationLayer,
                             const FCMusicRegion& sourceRegion,
                             const FCMusicRegion& destinationRegion);
