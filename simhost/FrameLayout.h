// Where the parts of an entry frame lie in the block a host allocates for it.
#pragma once

#include <cstddef>

namespace sim {

// Offsets into a frame's block. The module is handed the address of the
// header; the header says where the entry records are. Every byte of the
// block outside the records (the header included) is the host's own, and so
// are some bytes of each record.
struct FrameLayout {
  size_t headerAt = 0;
  size_t entriesAt = 0;
  // Entry records in the block, from entriesAt on.
  size_t entryCount = 0;
  size_t size = 0;
};

}  // namespace sim
