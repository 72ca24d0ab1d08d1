// Entries of the strict host's document for the entries tests, and the entry
// records the host lays out for them in a frame: host bits in the flag words
// and stale bytes in the note slots past the note count, as a host hands out.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "host/HostAbi.h"
#include "simhost/Entry.h"
#include "simhost/FrameImage.h"

namespace entry_records {

struct NoteWords {
  int16_t word1 = 0;
  int16_t word2 = 0;
  int16_t id = 0;
};

// A note in use with its id copied into its flags, as the host keeps it.
inline sim::Note NoteOf(NoteWords n) {
  const uint32_t idCopy = (static_cast<uint32_t>(n.id) & 0x1F) << 16;
  return {n.word1, n.word2, n.id, hostabi::kNoteInUse | idCopy};
}

// A note entry with these notes.
inline sim::Entry Chord(uint16_t duration, int32_t position,
                        std::initializer_list<NoteWords> notes) {
  sim::Entry entry;
  entry.duration = duration;
  entry.measurePosition = position;
  entry.entryFlags = hostabi::kEntryIsNote;
  for (const NoteWords& n : notes) entry.notes.push_back(NoteOf(n));
  return entry;
}

inline sim::Entry Rest(uint16_t duration, int32_t position) {
  sim::Entry entry;
  entry.duration = duration;
  entry.measurePosition = position;
  return entry;
}

// The 146-byte record of the entry as the host lays it out in a frame.
inline std::vector<uint8_t> RecordOf(const sim::Entry& entry) {
  std::vector<uint8_t> frame(sim::FrameImage::SizeFor(1));
  sim::FrameImage::Build(frame.data(), {}, {entry}, 0x2545F491u);
  const uint8_t* record = sim::FrameImage::EntryAt(frame.data(), 0);
  return {record, record + hostabi::entry_record::kSize};
}

}  // namespace entry_records
