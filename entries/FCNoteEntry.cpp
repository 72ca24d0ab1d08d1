#include "entries/FCNoteEntry.h"

#include <algorithm>
#include <bit>

#include "entries/EntryObjectPool.h"
#include "entries/FCNote.h"
#include "host/HostAbi.h"
#include "host/RecordBytes.h"

namespace {

constexpr int kMaxNotes = hostabi::kMaxNotesPerEntry;
constexpr size_t kNoteSize = hostabi::note_record::kSize;

}  // namespace

FCNoteEntry::FCNoteEntry(host::EntryRecord* record, host::EntryFrame* frame, int16_t measure,
                         int16_t staff, FCNoteEntry* previous)
    : measure(measure), staff(staff), record(record), frame(frame), previous(previous) {
  UseInlineRoom(noteItems.data(), static_cast<int32_t>(noteItems.size()));
}

FCNoteEntry::~FCNoteEntry() { DeleteNotesFrom(0); }

const char* FCNoteEntry::NameOfClass() const { return "FCNoteEntry"; }

namespace {

constinit EntryObjectPool pool(sizeof(FCNoteEntry));

}  // namespace

void* FCNoteEntry::operator new(size_t size) { return pool.Take(size); }

void FCNoteEntry::operator delete(void* block, size_t size) { pool.Give(block, size); }

EntryPlace FCNoteEntry::Place() const {
  return EntryPlace{measure, staff, host::EntryMeasurePosition(record)};
}

void FCNoteEntry::AddNextNote() {
  const int32_t slot = Count();
  Add(new (noteRoom[static_cast<size_t>(slot)].bytes)
          FCNote(slot, host::EntryNote(record, slot), this));
}

// Every item is an FCNote the entry made in its room, a final class: ending
// its life as one needs no look at the object.
void FCNoteEntry::DeleteNotesFrom(int32_t index) {
  for (int32_t i = std::max(index, 0); i < Count(); ++i) delete NoteAt(i);
  DropFrom(index);
}

// The note objects already in the list are pointed at the slots anew, so
// that packing or replacing the notes makes or deletes only the difference.
void FCNoteEntry::RebuildNotes() {
  const int32_t notes = host::EntryNoteCount(record);
  const int32_t kept = std::min(Count(), std::max(notes, 0));
  for (int32_t i = 0; i < kept; ++i) NoteAt(i)->MoveToSlot(i, host::EntryNote(record, i));
  DeleteNotesFrom(kept);
  for (int32_t i = kept; i < notes; ++i) AddNextNote();
}

// The smallest id from 1 up that no note of the entry carries. With n notes
// it is at most n + 1, so only the ids 1 to n + 1 need marking, as bits of
// one word, in one pass. The ids are read from the record's note slots,
// where the list's notes stand in order.
int16_t FCNoteEntry::FreeNoteId() const {
  uint32_t taken = 0;
  const int32_t n = std::min(Count(), kMaxNotes);
  for (int32_t i = 0; i < n; ++i) {
    const int16_t id = host::NoteId(host::EntryNote(record, i));
    if (id >= 1 && id <= n + 1) taken |= 1u << id;
  }
  return static_cast<int16_t>(std::countr_one(taken >> 1) + 1);
}

FCNote* FCNoteEntry::AppendNote() {
  const int32_t n = Count();
  if (n >= kMaxNotes || !IsNoteEntry()) return nullptr;
  host::NoteRecord* slot = host::EntryNote(record, n);
  rec::Zero(slot, 0, kNoteSize);
  host::SetNoteFlags(slot, hostabi::kNoteInUse);
  host::SetNoteId(slot, FreeNoteId());
  AddNextNote();
  host::SetEntryNoteCount(record, n + 1);
  return NoteAt(n);
}

void FCNoteEntry::ReplaceNotesFrom(const FCNoteEntry& source) {
  const int count = host::EntryNoteCount(source.record);
  host::SetEntryNoteCount(record, count);
  for (int i = 0; i < count; ++i) {
    rec::Copy(host::EntryNote(record, i), 0, host::EntryNote(source.record, i), 0, kNoteSize);
  }
  RebuildNotes();
}

bool FCNoteEntry::RemoveNote(FCNote* note) {
  bool found = false;
  for (int32_t i = 0; i < Count() && !found; ++i) found = NoteAt(i) == note;
  if (!found) return false;
  note->SetRemovalMark();
  for (int32_t i = 0; i < Count(); ++i) {
    if (!NoteAt(i)->RemovalMark()) {
      PackNotes();
      return true;
    }
  }
  ConvertToRestEntry();
  return true;
}

void FCNoteEntry::PackNotes() {
  uint8_t kept[kMaxNotes * kNoteSize] = {};
  int32_t k = 0;
  for (int32_t j = 0; j < Count(); ++j) {
    if (NoteAt(j)->RemovalMark()) continue;
    rec::Copy(kept, static_cast<size_t>(k) * kNoteSize, host::EntryNote(record, j), 0, kNoteSize);
    ++k;
  }
  rec::Copy(host::EntryNote(record, 0), 0, kept, 0, static_cast<size_t>(k) * kNoteSize);
  host::SetEntryNoteCount(record, k);
  RebuildNotes();
}

host::NoteRecord* FCNoteEntry::ConvertToNoteEntry() {
  host::SetEntryFlags(record, host::EntryFlags(record) | hostabi::kEntryIsNote);
  if (Count() == 0) {
    host::NoteRecord* slot = host::EntryNote(record, 0);
    rec::Zero(slot, 0, kNoteSize);
    host::SetNoteFlags(slot, hostabi::kNoteInUse);
    AddNextNote();
    host::SetEntryNoteCount(record, 1);
  }
  host::NoteRecord* first = NoteAt(0)->Record();
  host::SetNoteId(first, 0);
  host::SetNotePitch(first, 0, 0);
  return first;
}

void FCNoteEntry::ConvertToRestEntry() {
  host::SetEntryNoteCount(record, 0);
  RebuildNotes();
  host::SetEntryFlags(
      record, host::EntryFlags(record) & ~(hostabi::kEntryIsNote | hostabi::kEntryNoteOnlyBits));
}

void FCNoteEntry::MoveToFrame(host::EntryFrame* newFrame, host::EntryRecord* newRecord) {
  frame = newFrame;
  record = newRecord;
  for (int32_t k = 0; k < Count(); ++k) NoteAt(k)->MoveToRecord(host::EntryNote(newRecord, k));
}
