#include "engine/PitchOperations.h"

#include "engine/ChordComparison.h"
#include "engine/SourceChord.h"
#include "entries/FCNote.h"
#include "entries/FCNoteEntry.h"
#include "host/HostAbi.h"
#include "host/HostVersion.h"

namespace {

void CopyPitch(const WrittenPitch& pitch, host::NoteRecord* to) {
  host::SetNotePitch(to, pitch.word1, pitch.word2);
}

// Appends a note with the pitch given; nothing when the entry is full.
void AppendPitch(FCNoteEntry& entry, const WrittenPitch& pitch) {
  FCNote* added = entry.AppendNote();
  if (added != nullptr) CopyPitch(pitch, added->Record());
}

// Hosts before the 0x12000000 layouts need every entry edited note by note
// to carry a mark.
void MarkEdited(FCNoteEntry& entry) {
  if (!host::HostVersionBelow(hostabi::kHostVersion12)) return;
  host::SetEntryFlags2(entry.Record(),
                       host::EntryFlags2(entry.Record()) | hostabi::kEntryLegacyEdited);
}

// A rest destination takes over the source's notes as they are.
void TakeNotesOf(const SourceChord& source, FCNoteEntry& destination) {
  destination.ConvertToNoteEntry();
  destination.ReplaceNotesFrom(source.Entry());
}

}  // namespace

void ApplyDifferences(SourceChord& source, FCNoteEntry& destination, PitchKeyCache& keys) {
  if (!source.IsNoteEntry()) return;
  if (!destination.IsNoteEntry()) {
    TakeNotesOf(source, destination);
    return;
  }
  ChordComparison pitches(source, destination, keys);
  for (int32_t i = 0; i < source.Count(); ++i) {
    FCNote* same = destination.IsNoteEntry() ? pitches.FirstSamePitch(i) : nullptr;
    if (same != nullptr) {
      destination.RemoveNote(same);
    } else if (destination.IsNoteEntry()) {
      AppendPitch(destination, source.Written(i));
    } else {
      CopyPitch(source.Written(i), destination.ConvertToNoteEntry());
    }
    MarkEdited(destination);
  }
}

void ApplyMerge(SourceChord& source, FCNoteEntry& destination, PitchKeyCache& keys) {
  if (!source.IsNoteEntry()) return;
  if (!destination.IsNoteEntry()) {
    TakeNotesOf(source, destination);
    return;
  }
  ChordComparison pitches(source, destination, keys);
  for (int32_t i = 0; i < source.Count(); ++i) {
    if (pitches.FirstSamePitch(i) != nullptr) continue;
    AppendPitch(destination, source.Written(i));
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
