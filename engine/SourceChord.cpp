/*
 * Copies what is cheap to read from the entry at construction and leaves the MIDI keys, which need
 * the key cache and the host, to the first request for each note.
 */
#include "engine/SourceChord.h"

#include <algorithm>

#include "entries/FCNoteEntry.h"
#include "host/EntryFrameAccess.h"
#include "host/HostCalls.h"

// The clamp keeps the loop below inside the fixed array written.
SourceChord::SourceChord(const FCNoteEntry& entry)
    : entry(&entry),
      staff(entry.Staff()),
      measure(entry.Measure()),
      duration(host::EntryDuration(entry.Record())),
      count(static_cast<uint8_t>(std::clamp(entry.Count(), 0, hostabi::kMaxNotesPerEntry))),
      isNote(entry.IsNoteEntry()) {
  for (size_t i = 0; i < count; ++i) {
    written[i] = WrittenPitchOf(host::EntryNote(entry.Record(), static_cast<int32_t>(i)));
  }
}

// Note 2 uses bit 0x0004. A separate bit is needed because 0 is a possible MIDI key. The key value
// is fetched once, with the first note converted.
int16_t SourceChord::MidiKey(int32_t index, PitchKeyCache& keys) {
  const auto bit = static_cast<uint16_t>(1u << index);
  if ((midiKnown & bit) != 0) return midi[static_cast<size_t>(index)];
  if (!keyValueKnown) {
    keyValue = KeyValueAt(*entry, keys);
    keyValueKnown = true;
  }
  const int16_t key = host::NoteToMidiKey(host::EntryNote(entry->Record(), index), keyValue);
  midi[static_cast<size_t>(index)] = key;
  midiKnown = static_cast<uint16_t>(midiKnown | bit);
  return key;
}

// Each element of entries is dereferenced, so none may be null.
std::vector<SourceChord> SourceChordsOf(const std::vector<FCNoteEntry*>& entries) {
  std::vector<SourceChord> chords;
  chords.reserve(entries.size());
  for (const FCNoteEntry* entry : entries) chords.emplace_back(*entry);
  return chords;
}
