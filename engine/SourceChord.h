// One source entry of a pattern command with what comparing and copying its
// notes needs, kept together for all the destination entries it is paired
// with: where it stands, its duration, whether it carries pitches, each
// note's written pitch, and, once worked out, the key value its notes convert
// under and each note's MIDI key. A command only reads its source entries,
// and never rewrites the staff settings and keys behind the key value, so
// every later look would give the same answer; the destinations' comparisons
// then touch this one small object instead of the entry, its notes and its
// record. The entry is the caller's and must not change while the
// SourceChord lives.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/PitchIdentity.h"
#include "host/HostAbi.h"

class FCNoteEntry;
class PitchKeyCache;

class SourceChord {
 public:
  explicit SourceChord(const FCNoteEntry& entry);

  const FCNoteEntry& Entry() const { return *entry; }
  int16_t Staff() const { return staff; }
  int16_t Measure() const { return measure; }
  uint16_t Duration() const { return duration; }
  bool IsNoteEntry() const { return isNote; }
  // The number of notes, as the entry's note list holds them.
  int32_t Count() const { return count; }
  // The written pitch of the note at index (0 <= index < Count()).
  const WrittenPitch& Written(int32_t index) const { return written[static_cast<size_t>(index)]; }
  // The MIDI key of the note at index (0 <= index < Count()) under the
  // entry's own key, converted by the host the first time it is asked for.
  int16_t MidiKey(int32_t index, PitchKeyCache& keys);

 private:
  const FCNoteEntry* entry;
  int16_t staff;
  int16_t measure;
  uint16_t duration;
  uint8_t count = 0;
  bool isNote;
  bool keyValueKnown = false;
  uint16_t keyValue = 0;
  // Bit i set once midi[i] holds note i's MIDI key.
  uint16_t midiKnown = 0;
  std::array<int16_t, hostabi::kMaxNotesPerEntry> midi{};
  std::array<WrittenPitch, hostabi::kMaxNotesPerEntry> written{};
};

// One SourceChord for each of entries, in order.
std::vector<SourceChord> SourceChordsOf(const std::vector<FCNoteEntry*>& entries);
