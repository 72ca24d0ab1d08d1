#include "engine/RhythmicMatch.h"

#include "entries/FCNoteEntry.h"
#include "entries/FCNoteEntryLayer.h"
#include "host/EntryFrameAccess.h"

bool EntriesMatchRhythmically(const std::vector<FCNoteEntry*>& source,
                              const std::vector<FCNoteEntry*>& destination) {
  if (source.size() != destination.size()) return false;
  for (size_t i = 0; i < source.size(); ++i) {
    if (host::EntryDuration(source[i]->Record()) != host::EntryDuration(destination[i]->Record())) {
      return false;
    }
  }
  return true;
}

bool LayersMatchRhythmically(const FCNoteEntryLayer& sourceLayer,
                             const FCNoteEntryLayer& destinationLayer,
                             const FCMusicRegion& sourceRegion,
                             const FCMusicRegion& destinationRegion) {
  return EntriesMatchRhythmically(sourceLayer.EntriesInRegion(sourceRegion),
                                  destinationLayer.EntriesInRegion(destinationRegion));
}
