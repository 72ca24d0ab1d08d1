// One note of an entry as the simulated document keeps it: the spelled pitch
// as two words, the note's id within its entry and its flag word.
#pragma once

#include <cstdint>

#include "host/HostAbi.h"

namespace sim {

// A note of a document entry, field for field as in the host's note record.
struct Note {
  int16_t pitchWord1 = 0;
  int16_t pitchWord2 = 0;
  int16_t noteId = 0;
  uint32_t noteFlags = 0;

  // A note in use with these pitch words and id, its flags carrying the copy
  // of the id that a saved note must carry.
  static Note InUse(int16_t pitchWord1, int16_t pitchWord2, int16_t noteId) {
    return {pitchWord1, pitchWord2, noteId,
            hostabi::kNoteInUse | hostabi::EncodeNoteIdCopy(noteId)};
  }

  bool operator==(const Note&) const = default;
};

}  // namespace sim
