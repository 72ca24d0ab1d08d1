// For tests: an entry object over a record of its own, outside any frame,
// standing in a given measure on a given staff.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "entries/FCNoteEntry.h"

class LooseEntry {
 public:
  explicit LooseEntry(std::vector<uint8_t> record, int16_t measure = 1, int16_t staff = 1)
      : bytes(std::move(record)), entry(bytes.data(), nullptr, measure, staff, nullptr) {
    entry.RebuildNotes();
  }
  LooseEntry(const LooseEntry&) = delete;
  LooseEntry& operator=(const LooseEntry&) = delete;

  FCNoteEntry& Entry() { return entry; }
  uint8_t* Record() { return bytes.data(); }
  const std::vector<uint8_t>& Bytes() const { return bytes; }

 private:
  std::vector<uint8_t> bytes;
  FCNoteEntry entry;
};
