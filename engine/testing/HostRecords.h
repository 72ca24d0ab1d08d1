// For tests: document entries made from pitch words or pitch names, and an
// entry's record as the strict host lays it out in a frame it hands out, for
// entries that stand outside any frame.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/HostAbi.h"
#include "simhost/Entry.h"
#include "simhost/FrameImage.h"
#include "simhost/PitchSpelling.h"

namespace host_records {

using Words = sim::PitchSpelling::Words;
using Record = std::vector<uint8_t>;

// A note entry of these pitches (a rest when there are none), every note in
// use, with note ids 1, 2, ... as the host numbers them.
inline sim::Entry NoteEntry(uint16_t duration, int32_t position,
                            const std::vector<Words>& pitches) {
  sim::Entry entry;
  entry.duration = duration;
  entry.measurePosition = position;
  entry.entryFlags = pitches.empty() ? 0 : hostabi::kEntryIsNote;
  for (const Words& words : pitches) {
    const auto id = static_cast<int16_t>(entry.notes.size() + 1);
    entry.notes.push_back({words.pitchWord1, words.pitchWord2, id,
                           hostabi::kNoteInUse | (static_cast<uint32_t>(id & 0x1F) << 16)});
  }
  return entry;
}

// The pitch words of these names spelled under keyValue.
inline std::vector<Words> Spelled(const std::vector<std::string>& names, uint16_t keyValue) {
  std::vector<Words> pitches;
  for (const std::string& name : names) {
    pitches.push_back(sim::PitchSpelling::FromName(name, keyValue));
  }
  return pitches;
}

// The entry's record as the host lays it out in a frame it hands out: the
// host's own bits and bytes around the fields the entry names, stale bytes
// in the note slots past its notes.
inline Record RecordOf(const sim::Entry& entry) {
  std::vector<uint8_t> frame(sim::FrameImage::SizeFor(1));
  sim::FrameImage::Build(frame.data(), {}, {entry}, 0x5EED);
  const uint8_t* record = sim::FrameImage::EntryAt(frame.data(), 0);
  return Record(record, record + hostabi::entry_record::kSize);
}

}  // namespace host_records
