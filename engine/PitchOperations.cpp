#include "engine/PitchOperations.h"

#include "engine/ChordComparison.h"
#include "engine/SourceChord.h"
#include "entries/FCNote.h"
#include "entries/FCNoteEntry.h"
#include "host/HostAbi.h"
#include "host/HostVersion.h"

namespace {

void CopyPitch(const FCNote& from, host::NoteRecord* to) {
  host::SetNotePitch(to, host::NotePitchWord1(from.Record()), host::NotePitchWord2(from.Record()));
}

// Appends a note with the pitch of from; nothing when the entry is full.
void AppendPitch(FCNoteEntry& entry, const FCNote& from) {
  FCNote* added = entry.AppendNote();
  if (added != nullptr) CopyPitch(from, added->Record());
}

// Hosts before the 0x12000000 layouts need every entry edited note by note
// to carry a mark.
void MarkEdited(FCNoteEntry& entry) {
  if (!host::HostVersionBelow(hostabi::kHostVersion12)) return;
  host::SetEntryFlags2(entry.Record(),
                       host::EntryFlags2(entry.Record()) | hostabi::kEntryLegacyEdited);
}

// A rest destination takes over the source's notes as they are.
void TakeNotesOf(const FCNoteEntry& source, FCNoteEntry& destination) {
  destination.ConvertToNoteEntry();
  destination.ReplaceNotesFrom(source);
}

}  // namespace

void ApplyDifferences(SourceChord& chord, FCNoteEntry& destination, PitchKeyCache& keys) {
  const FCNoteEntry& source = chord.Entry();
  if (!source.IsNoteEntry()) return;
  if (!destination.IsNoteEntry()) {
    TakeNotesOf(source, destination);
    return;
  }
  ChordComparison pitches(chord, destination, keys);
  for (int32_t i = 0; i < source.Count(); ++i) {
    const FCNote* note = source.NoteAt(i);
    FCNote* same = destination.IsNoteEntry() ? pitches.FirstSamePitch(i) : nullptr;
    if (same != nullptr) {
      destination.RemoveNote(same);
    } else if (destination.IsNoteEntry()) {
      AppendPitch(destination, *note);
    } else {
      CopyPitch(*note, destination.ConvertToNoteEntry());
    }
    MarkEdited(destination);
  }
}

void ApplyMerge(SourceChord& chord, FCNoteEntry& destination, PitchKeyCache& keys) {
  const FCNoteEntry& source = chord.Entry();
  if (!source.IsNoteEntry()) return;
  if (!destination.IsNoteEntry()) {
    TakeNotesOf(source, destination);
    return;
  }
  ChordComparison pitches(chord, destination, keys);
  for (int32_t i = 0; i < source.Count(); ++i) {
    const FCNote* note = source.NoteAt(i);
    if (pitches.FirstSamePitch(i) != nullptr) continue;
    AppendPitch(destination, *note);
    MarkEdited(destination);
  }
}

void ApplyUnisons(SourceChord& chord, FCNoteEntry& destination, PitchKeyCache& keys) {
  const FCNoteEntry& source = chord.Entry();
  if (!source.IsNoteEntry()) {
    destination.ConvertToRestEntry();
    return;
  }
  if (!destination.IsNoteEntry()) return;
  ChordComparison pitches(chord, destination, keys);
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
