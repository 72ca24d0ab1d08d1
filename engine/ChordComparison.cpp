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

FCNote* ChordComparison::FirstSamePitch(int32_t sourceIndex) {
  for (int32_t i = 0; i < destination.Count(); ++i) {
    std::optional<int16_t> candidateMidi;
    if (SamePitch(sourceIndex, host::EntryNote(destination.Record(), i), candidateMidi)) {
      return destination.NoteAt(i);
    }
  }
  return nullptr;
}

bool ChordComparison::SourceHasPitchOf(const FCNote& destinationNote) {
  std::optional<int16_t> destinationMidi;
  for (int32_t i = 0; i < source.Count(); ++i) {
    if (SamePitch(i, destinationNote.Record(), destinationMidi)) return true;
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

// destinationMidi holds the destination note's MIDI key once converted, for
// the caller's further comparisons of the same note.
bool ChordComparison::SamePitch(int32_t sourceIndex, const uint8_t* destinationRecord,
                                std::optional<int16_t>& destinationMidi) {
  if (KeysMatch()) {
    return source.Written(sourceIndex) == WrittenPitchOf(destinationRecord);
  }
  const int16_t sourceKey = source.MidiKey(sourceIndex, keys);
  if (!destinationMidi) destinationMidi = DestinationMidi(destinationRecord);
  return sourceKey == *destinationMidi;
}
