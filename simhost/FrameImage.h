// The bytes of an entry frame as the simulated host hands it out, and the
// reading of saved entries back into document entries.
//
// A frame is one block: the 24-byte header, a 40-byte host-private tail, the
// entry records (146 bytes each) and a 16-byte guard after the last record.
// The header's unused bytes, the tail, the guard, the entry records' unused
// bytes and the flag bits that are not the module's carry canary values
// (Canary.h) drawn from the frame's seed; note slots past an entry's note
// count carry stale bytes, as a slot left over from earlier editing would.
//
// A planned misstatement (see FaultPlan) makes a frame's records say other
// than they hold: a header that hides the entries (a negative entry count,
// minus the true count less one, or no entries address), or entries that
// state another note count over the note slots they fill.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "simhost/Entry.h"
#include "simhost/FrameLayout.h"

namespace sim {

// Layout, building and reading of simulated entry frames.
class FrameImage {
 public:
  static constexpr size_t kTailSize = 40;
  static constexpr size_t kEntriesOffset = 24 + kTailSize;
  static constexpr size_t kGuardSize = 16;

  struct Header {
    uint16_t slotContext = 0;
    uint16_t slot = 0;
    int16_t measure = 0;
    int16_t layer = 0;
    int16_t saveInhibit = 0;
  };

  // How a header can hide the entries its block still holds.
  enum class HiddenEntries { NegativeCount, NoAddress };

  // What a frame's records misstate.
  struct Misstatement {
    std::optional<HiddenEntries> hiddenEntries;
    // The note count an entry states, by the entry's index in the frame.
    std::map<size_t, int16_t> noteCounts;
  };

  static size_t SizeFor(size_t entryCount);
  static FrameLayout LayoutFor(size_t entryCount);

  // Writes a whole frame into block, which holds SizeFor(entries.size()) bytes,
  // with what misstatement (when given) has it misstate.
  static void Build(uint8_t* block, const Header& header, const std::vector<Entry>& entries,
                    uint32_t seed, const Misstatement* misstatement = nullptr);

  // The document entries a saved, valid frame holds, written over entries
  // (whose storage is reused). An entry without the note bit is a rest
  // without notes; the placeholder bit is not kept.
  static void ReadEntries(const uint8_t* block, size_t entryCount, std::vector<Entry>& entries);

  static const uint8_t* EntryAt(const uint8_t* block, size_t index);

 private:
  static void BuildEntry(uint8_t* record, const Entry& entry, uint32_t seed);
  static void Misstate(uint8_t* block, size_t entryCount, const Misstatement& misstatement);
};

}  // namespace sim
