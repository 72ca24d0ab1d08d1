#include "engine/SourceChord.h"

#include "engine/PitchIdentity.h"
#include "entries/FCNoteEntry.h"
#include "host/EntryFrameAccess.h"
#include "host/HostCalls.h"

int16_t SourceChord::MidiKey(int32_t index, PitchKeyCache& keys) {
  const uint8_t* note = host::EntryNote(entry->Record(), index);
  if (index < 0 || index >= static_cast<int32_t>(midi.size())) {
    return host::NoteToMidiKey(note, KeyValue(keys));
  }
  auto& known = midi[static_cast<size_t>(index)];
  if (!known) known = host::NoteToMidiKey(note, KeyValue(keys));
  return *known;
}

uint16_t SourceChord::KeyValue(PitchKeyCache& keys) {
  if (!keyValue) keyValue = KeyValueAt(*entry, keys);
  return *keyValue;
}

std::vector<SourceChord> SourceChordsOf(const std::vector<FCNoteEntry*>& entries) {
  std::vector<SourceChord> chords;
  chords.reserve(entries.size());
  for (const FCNoteEntry* entry : entries) chords.emplace_back(*entry);
  return chords;
}
