#include "engine/ChordComparison.h"

#include <cstring>

#include "engine/PitchIdentity.h"
#include "engine/PitchKeyCache.h"
#include "engine/SourceChord.h"
#include "entries/FCNote.h"
#include "entries/FCNoteEntry.h"
#include "host/EntryFrameAccess.h"
#include "host/HostCalls.h"

ChordComparison::ChordComparison(SourceChord& source, const FCNoteEntry& destination,
                                 PitchKeyCache& keys)
    : source(source), destination(destination), keys(keys) {}

// Under matching keys the written pitches are compared, else the MIDI keys;
// which of the two holds for the whole pair, so it is asked once per search.
FCNote* ChordComparison::FirstSamePitch(int32_t sourceIndex) {
  const host::EntryRecord* record = destination.Record();
  const int32_t count = destination.Count();
  if (count == 0) return nullptr;
  if (KeysMatch()) {
    const WrittenPitch& pitch = source.Written(sourceIndex);
    for (int32_t i = 0; i < count; ++i) {
      if (WrittenPitchOf(host::EntryNote(record, i)) == pitch) return destination.NoteAt(i);
    }
    return nullptr;
  }
  const int16_t midi = source.MidiKey(sourceIndex, keys);
  for (int32_t i = 0; i < count; ++i) {
    if (DestinationMidi(host::EntryNote(record, i)) == midi) return destination.NoteAt(i);
  }
  return nullptr;
}

bool ChordComparison::SourceHasPitchOf(const FCNote& destinationNote) {
  const int32_t count = source.Count();
  if (count == 0) return false;
  if (KeysMatch()) {
    const WrittenPitch pitch = WrittenPitchOf(destinationNote.Record());
    for (int32_t i = 0; i < count; ++i) {
      if (source.Written(i) == pitch) return true;
    }
    return false;
  }
  const int16_t midi = DestinationMidi(destinationNote.Record());
  for (int32_t i = 0; i < count; ++i) {
    if (source.MidiKey(i, keys) == midi) return true;
  }
  return false;
}

bool ChordComparison::KeysMatch() {
  if (!keysMatch) {
    keysMatch = keys.KeysMatchAt(source.Staff(), source.Measure(), destination.Staff(),
                                 destination.Measure());
  }
  return *keysMatch;
}

int16_t ChordComparison::DestinationMidi(const uint8_t* noteRecord) {
  constexpr size_t kSize = hostabi::note_record::kSize;
  for (size_t i = 0; i < convertedCount; ++i) {
    if (std::memcmp(converted[i].record.data(), noteRecord, kSize) == 0) return converted[i].midi;
  }
  if (!destinationKeyValue) destinationKeyValue = KeyValueAt(destination, keys);
  const int16_t midi = host::NoteToMidiKey(noteRecord, *destinationKeyValue);
  if (convertedCount < converted.size()) {
    Converted& kept = converted[convertedCount++];
    std::memcpy(kept.record.data(), noteRecord, kSize);
    kept.midi = midi;
  }
  return midi;
}
