// One source entry of a pattern command with what comparing its notes needs,
// worked out once for all the destination entries it is paired with: the key
// value its notes convert under and each note's MIDI key. A command only
// reads its source entries, and the staff settings and keys behind the key
// value are never rewritten, so every later answer would be the same. The
// entry is the caller's and must not change while the SourceChord lives.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "host/HostAbi.h"

class FCNoteEntry;
class PitchKeyCache;

class SourceChord {
 public:
  explicit SourceChord(const FCNoteEntry& entry) : entry(&entry) {}

  const FCNoteEntry& Entry() const { return *entry; }
  // The MIDI key of the note at index under the entry's own key, converted
  // by the host the first time it is asked for.
  int16_t MidiKey(int32_t index, PitchKeyCache& keys);

 private:
  uint16_t KeyValue(PitchKeyCache& keys);

  const FCNoteEntry* entry;
  std::optional<uint16_t> keyValue;
  std::array<std::optional<int16_t>, hostabi::kMaxNotesPerEntry> midi{};
};

// One SourceChord for each of entries, in order.
std::vector<SourceChord> SourceChordsOf(const std::vector<FCNoteEntry*>& entries);
