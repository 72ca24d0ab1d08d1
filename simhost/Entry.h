// One entry (note, chord or rest) of a cell in the simulated document.
#pragma once

#include <cstdint>
#include <vector>

#include "simhost/Note.h"

namespace sim {

// A document entry. entryFlags and entryFlags2 hold only the bits the module
// names; the host fills the other bits of a frame with its own values. A rest
// is an entry without the note bit and without notes.
struct Entry {
  uint32_t entryNumber = 0;
  uint16_t duration = 0;
  int32_t measurePosition = 0;
  uint32_t entryFlags = 0;
  uint16_t entryFlags2 = 0;
  std::vector<Note> notes;

  bool IsRest() const { return notes.empty(); }
  bool operator==(const Entry&) const = default;
};

}  // namespace sim
