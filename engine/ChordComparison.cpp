/*
 * Decides which notes of two entries share a pitch and spells copied pitches for the destination.
 * Both searches ask KeysMatch first, then compare either the two pitch words or the MIDI keys,
 * taking the source's from its SourceChord and the destination's through DestinationMidi.
 * CopyPitch writes the source's words and hands the record to KeepSourceSound, which tries
 * alterations until one converts to the source's MIDI key. All conversions share one key value and
 * one table of records, so an object serves a single pair of entries.
 */
#include "engine/ChordComparison.h"

#include <cstring>

#include "engine/PitchIdentity.h"
#include "engine/PitchKeyCache.h"
#include "engine/SourceChord.h"
#include "entries/FCNote.h"
#include "entries/FCNoteEntry.h"
#include "host/EntryFrameAccess.h"
#include "host/HostCalls.h"

namespace {

// The alterations a copy under another key tries, against the source's, the
// nearest first.
constexpr int16_t kAlterationSteps[] = {0, -1, 1, -2, 2};

}  // namespace

ChordComparison::ChordComparison(SourceChord& source, const FCNoteEntry& destination,
                                 PitchKeyCache& keys)
    : source(source), destination(destination), keys(keys) {}

// Under matching keys the written pitches are compared, else the MIDI keys;
// which of the two holds for the whole pair, so it is asked once per search.
FCNote* ChordComparison::FirstSamePitch(int32_t sourceIndex) {
  // Record and count are read anew on each call, because the operations add and remove notes
  // between calls.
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

void ChordComparison::CopyPitch(int32_t sourceIndex, host::NoteRecord* copy) {
  const WrittenPitch& pitch = source.Written(sourceIndex);
  host::SetNotePitch(copy, pitch.word1, pitch.word2);
  // The source's words must already stand in the record, since the respelling starts from what it
  // reads there.
  KeepSourceSound(sourceIndex, copy);
}

// The first alteration tried is the source's own; when none sounds as the
// source, its MIDI key is the one kept for the copy.
void ChordComparison::KeepSourceSound(int32_t sourceIndex, host::NoteRecord* copy) {
  if (KeysMatch()) return;
  const int16_t word1 = host::NotePitchWord1(copy);
  const int16_t written = host::NotePitchWord2(copy);
  const int16_t midi = source.MidiKey(sourceIndex, keys);
  int16_t writtenMidi = 0;
  // With a second word of 1 the loop tries 1, 0, 2, -1 and 3. Step 0 comes first, so writtenMidi
  // is set before the steps can run out.
  for (const int16_t step : kAlterationSteps) {
    host::SetNotePitch(copy, word1, static_cast<int16_t>(written + step));
    const int16_t sounding = ConvertInDestination(copy);
    if (sounding == midi) {
      KeepConverted(copy, sounding);
      return;
    }
    if (step == 0) writtenMidi = sounding;
  }
  // The last try left the second word at written + 2, so the source's spelling is put back before
  // the record is kept.
  host::SetNotePitch(copy, word1, written);
  KeepConverted(copy, writtenMidi);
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
  // The whole record is compared, so a change to any of its bytes leads to a new conversion.
  for (size_t i = 0; i < convertedCount; ++i) {
    if (std::memcmp(converted[i].record.data(), noteRecord, kSize) == 0) return converted[i].midi;
  }
  const int16_t midi = ConvertInDestination(noteRecord);
  KeepConverted(noteRecord, midi);
  return midi;
}

int16_t ChordComparison::ConvertInDestination(const uint8_t* noteRecord) {
  // Looked up at the first conversion; a pair with matching keys never gets here.
  if (!destinationKeyValue) destinationKeyValue = KeyValueAt(destination, keys);
  return host::NoteToMidiKey(noteRecord, *destinationKeyValue);
}

void ChordComparison::KeepConverted(const uint8_t* noteRecord, int16_t midi) {
  // A full table changes no answer: a record that finds no room is converted again each time it is
  // asked for.
  if (convertedCount == converted.size()) return;
  Converted& kept = converted[convertedCount++];
  std::memcpy(kept.record.data(), noteRecord, hostabi::note_record::kSize);
  kept.midi = midi;
}
