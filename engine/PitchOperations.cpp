#include "engine/PitchOperations.h"

#include <algorithm>

#include "engine/ChordComparison.h"
#include "engine/SourceChord.h"
#include "entries/FCNote.h"
#include "entries/FCNoteEntry.h"
#include "host/HostAbi.h"
#include "host/HostVersion.h"

namespace {

// Appends a note with the pitch of the source's note at sourceIndex;
// nothing when the entry is full.
void AppendPitch(ChordComparison& pitches, int32_t sourceIndex, FCNoteEntry& entry) {
  FCNote* added = entry.AppendNote();
  if (added != nullptr) pitches.CopyPitch(sourceIndex, added->Record());
}

// Hosts before the 0x12000000 layouts need every entry edited note by note
// to carry a mark.
void MarkEdited(FCNoteEntry& entry) {
  if (!host::HostVersionBelow(hostabi::kHostVersion12)) return;
  host::SetEntryFlags2(entry.Record(),
                       host::EntryFlags2(entry.Record()) | hostabi::kEntryLegacyEdited);
}

// A rest destination takes over the source's note records, each respelled
// to sound as the source's where the keys do not match.
void TakeNotesOf(SourceChord& source, FCNoteEntry& destination, PitchKeyCache& keys) {
  destination.ConvertToNoteEntry();
  destination.ReplaceNotesFrom(source.Entry());
  ChordComparison pitches(source, destination, keys);
  const int32_t count = std::min(source.Count(), destination.Count());
  for (int32_t i = 0; i < count; ++i) pitches.KeepSourceSound(i, destination.NoteAt(i)->Record());
}

}  // namespace

void ApplyDifferences(SourceChord& source, FCNoteEntry& destination, PitchKeyCache& keys) {
  if (!source.IsNoteEntry()) return;
  if (!destination.IsNoteEntry()) {
    TakeNotesOf(source, destination, keys);
    return;
  }
  ChordComparison pitches(source, destination, keys);
  for (int32_t i = 0; i < source.Count(); ++i) {
    FCNote* same = destination.IsNoteEntry() ? pitches.FirstSamePitch(i) : nullptr;
    if (same != nullptr) {
      destination.RemoveNote(same);
    } else if (destination.IsNoteEntry()) {
      AppendPitch(pitches, i, destination);
    } else {
      pitches.CopyPitch(i, destination.ConvertToNoteEntry());
    }
    MarkEdited(destination);
  }
}

void ApplyMerge(SourceChord& source, FCNoteEntry& destination, PitchKeyCache& keys) {
  if (!source.IsNoteEntry()) return;
  if (!destination.IsNoteEntry()) {
    TakeNotesOf(source, destination, keys);
    return;
  }
  ChordComparison pitches(source, destination, keys);
  for (int32_t i = 0; i < source.Count(); ++i) {
    if (pitches.FirstSamePitch(i) != nullptr) continue;
    AppendPitch(pitches, i, destination);
    MarkEdited(destination);
  }
}

void ApplyUnisons(SourceChord& source, FCNoteEntry& destination, PitchKeyCache& keys) {
  if (!source.IsNoteEntry()) {
    destination.ConvertToRestEntry();
    return;
  }
  if (!destination.IsNoteEntry()) return;
  ChordComparison pitches(source, destination, keys);
  int32_t j = 0;
  while (destination.IsNoteEntry() && j < destination.Count()) {
    FCNote* note = destination.NoteAt(j);
    if (pitches.SourceHasPitchOf(*note)) {
      ++j;
    } else {
      destination.RemoveNote(note);
      MarkEdited(destination);
    }
  }
}
