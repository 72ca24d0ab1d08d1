// Reading the header of a host entry frame and locating its records.
//
// Frames come from the host and are not trusted: a negative entry count or a
// null entries address gives no entries, and a note count outside 0..12 is
// read as clamped into that range, so no caller ever reaches past the twelve
// note slots of a record.
#pragma once

#include <cstdint>

#include "host/HostAbi.h"
#include "host/RecordBytes.h"

namespace host {

using EntryFrame = void;  // host-owned block; layout in hostabi::entry_frame
using EntryRecord = uint8_t;
using NoteRecord = uint8_t;

inline uint16_t FrameSlotContext(const EntryFrame* f) {
  return rec::U16(f, hostabi::entry_frame::kSlotContext);
}
inline uint16_t FrameSlot(const EntryFrame* f) { return rec::U16(f, hostabi::entry_frame::kSlot); }
inline int16_t FrameMeasure(const EntryFrame* f) {
  return rec::I16(f, hostabi::entry_frame::kMeasure);
}
inline int16_t FrameLayer(const EntryFrame* f) { return rec::I16(f, hostabi::entry_frame::kLayer); }
inline bool FrameSaveInhibited(const EntryFrame* f) {
  return rec::I16(f, hostabi::entry_frame::kSaveInhibit) != 0;
}

inline EntryRecord* FrameEntries(const EntryFrame* f) {
  return static_cast<EntryRecord*>(rec::Pointer(f, hostabi::entry_frame::kEntries));
}

// Number of usable entry records: 0 for a negative count or no entries array.
inline int FrameEntryCount(const EntryFrame* f) {
  const int16_t count = rec::I16(f, hostabi::entry_frame::kEntryCount);
  if (count < 0 || FrameEntries(f) == nullptr) return 0;
  return count;
}

inline EntryRecord* FrameEntry(const EntryFrame* f, int j) {
  return FrameEntries(f) + static_cast<size_t>(j) * hostabi::entry_record::kSize;
}

inline int ClampNoteCount(int count) {
  if (count < 0) return 0;
  return count > hostabi::kMaxNotesPerEntry ? hostabi::kMaxNotesPerEntry : count;
}

inline int EntryNoteCount(const EntryRecord* e) {
  return ClampNoteCount(rec::I16(e, hostabi::entry_record::kNoteCount));
}
inline void SetEntryNoteCount(EntryRecord* e, int count) {
  rec::PutI16(e, hostabi::entry_record::kNoteCount, static_cast<int16_t>(count));
}

inline uint32_t EntryFlags(const EntryRecord* e) {
  return rec::U32(e, hostabi::entry_record::kEntryFlags);
}
inline void SetEntryFlags(EntryRecord* e, uint32_t flags) {
  rec::PutU32(e, hostabi::entry_record::kEntryFlags, flags);
}
inline uint16_t EntryFlags2(const EntryRecord* e) {
  return rec::U16(e, hostabi::entry_record::kEntryFlags2);
}
inline void SetEntryFlags2(EntryRecord* e, uint16_t flags) {
  rec::PutU16(e, hostabi::entry_record::kEntryFlags2, flags);
}
inline uint32_t EntryNumber(const EntryRecord* e) {
  return rec::U32(e, hostabi::entry_record::kEntryNumber);
}
inline uint16_t EntryDuration(const EntryRecord* e) {
  return rec::U16(e, hostabi::entry_record::kDuration);
}
inline int32_t EntryMeasurePosition(const EntryRecord* e) {
  return rec::I32(e, hostabi::entry_record::kMeasurePosition);
}

// Note slot i (0..11) of an entry record.
inline NoteRecord* EntryNote(EntryRecord* e, int i) {
  return e + hostabi::entry_record::kNotes + static_cast<size_t>(i) * hostabi::note_record::kSize;
}
inline const NoteRecord* EntryNote(const EntryRecord* e, int i) {
  return e + hostabi::entry_record::kNotes + static_cast<size_t>(i) * hostabi::note_record::kSize;
}

inline int16_t NotePitchWord1(const NoteRecord* n) {
  return rec::I16(n, hostabi::note_record::kPitchWord1);
}
inline int16_t NotePitchWord2(const NoteRecord* n) {
  return rec::I16(n, hostabi::note_record::kPitchWord2);
}
inline void SetNotePitch(NoteRecord* n, int16_t word1, int16_t word2) {
  rec::PutI16(n, hostabi::note_record::kPitchWord1, word1);
  rec::PutI16(n, hostabi::note_record::kPitchWord2, word2);
}
inline int16_t NoteId(const NoteRecord* n) { return rec::I16(n, hostabi::note_record::kNoteId); }
inline void SetNoteId(NoteRecord* n, int16_t id) {
  rec::PutI16(n, hostabi::note_record::kNoteId, id);
}
inline uint32_t NoteFlags(const NoteRecord* n) {
  return rec::U32(n, hostabi::note_record::kNoteFlags);
}
inline void SetNoteFlags(NoteRecord* n, uint32_t flags) {
  rec::PutU32(n, hostabi::note_record::kNoteFlags, flags);
}

}  // namespace host
