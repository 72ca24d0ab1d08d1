/*
 * Compares two notes by their written words or by their MIDI keys, depending on the keys at their
 * cells. NotesHaveSamePitch makes that choice, and MidiKeyOfNote converts a note under the value
 * KeyValueAt finds for its entry.
 */
#include "engine/PitchIdentity.h"

#include "engine/PitchKeyCache.h"
#include "entries/FCNote.h"
#include "entries/FCNoteEntry.h"
#include "host/HostAbi.h"
#include "host/HostCalls.h"

WrittenPitch WrittenPitchOf(const uint8_t* noteRecord) {
  return {host::NotePitchWord1(noteRecord), host::NotePitchWord2(noteRecord)};
}

namespace {

bool WrittenAlike(const uint8_t* noteRecordA, const uint8_t* noteRecordB) {
  return WrittenPitchOf(noteRecordA) == WrittenPitchOf(noteRecordB);
}

bool EntryKeysMatch(const FCNoteEntry& a, const FCNoteEntry& b, PitchKeyCache& keys) {
  return keys.KeysMatchAt(a.Staff(), a.Measure(), b.Staff(), b.Measure());
}

}  // namespace

uint16_t KeyValueAt(const FCNoteEntry& entry, PitchKeyCache& keys) {
  const uint16_t flags =
      keys.StaffFlagsAt(entry.Staff(), entry.Measure(), host::EntryMeasurePosition(entry.Record()));
  // The flags are read at the entry's own position in the measure, while the key code is looked up
  // for the measure as a whole.
  if ((flags & hostabi::kStaffIgnoresKey) != 0) return 0;
  return keys.KeyCodeAt(entry.Staff(), entry.Measure());
}

bool NotesHaveSamePitch(const FCNote* a, const FCNote* b, PitchKeyCache& keys) {
  if (b == nullptr) return false;
  const FCNoteEntry* entryA = a->OwningEntry();
  const FCNoteEntry* entryB = b->OwningEntry();
  // A note without an entry has no cell to take a key from, so only the written words can be
  // compared.
  if (entryA == nullptr || entryB == nullptr) return WrittenAlike(a->Record(), b->Record());
  if (EntryKeysMatch(*entryA, *entryB, keys)) return WrittenAlike(a->Record(), b->Record());
  // Here two different spellings count as the same pitch if they sound alike; under matching keys
  // they do not.
  return MidiKeyOfNote(*a, keys) == MidiKeyOfNote(*b, keys);
}

int16_t MidiKeyOfNote(const FCNote& note, PitchKeyCache& keys) {
  const FCNoteEntry* entry = note.OwningEntry();
  const uint16_t keyValue = entry != nullptr ? KeyValueAt(*entry, keys) : 0;
  return host::NoteToMidiKey(note.Record(), keyValue);
}
