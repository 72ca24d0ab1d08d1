/*
 * Compares two entry lists by size and then by duration; the layer form first gathers the entries
 * inside each region.
 */
#include "engine/RhythmicMatch.h"

#include "engine/SourceChord.h"
#include "entries/FCNoteEntry.h"
#include "entries/FCNoteEntryLayer.h"
#include "host/EntryFrameAccess.h"

bool EntriesMatchRhythmically(const std::vector<SourceChord>& source,
                              const std::vector<FCNoteEntry*>& destination) {
  // Must come first: the loop indexes destination with source's indices. Two empty lists pass and
  // match.
  if (source.size() != destination.size()) return false;
  // The test precedes the decrement, so the unsigned index stops at 0 without wrapping: size 2
  // visits 1, then 0.
  for (size_t i = source.size(); i-- > 0;) {
    if (source[i].Duration() != host::EntryDuration(destination[i]->Record())) return false;
  }
  return true;
}

bool LayersMatchRhythmically(const FCNoteEntryLayer& sourceLayer,
                             const FCNoteEntryLayer& destinationLayer,
                             const FCMusicRegion& sourceRegion,
                             const FCMusicRegion& destinationRegion) {
  return EntriesMatchRhythmically(SourceChordsOf(sourceLayer.EntriesInRegion(sourceRegion)),
                                  destinationLayer.EntriesInRegion(destinationRegion));
}
