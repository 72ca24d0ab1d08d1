// One note of an entry: a view of one note slot inside the entry's record in
// a host frame. It never copies or frees the record; the entry owns the note
// object and the layer owns the frame. A note object lives in the room its
// entry keeps for its notes, made there with placement new: deleting it ends
// its life and frees nothing.
#pragma once

#include <cstddef>
#include <cstdint>

#include "framework/FCBase.h"
#include "host/EntryFrameAccess.h"

class FCNoteEntry;

class FCNote final : public __FCBase {
 public:
  // record: slot index of the entry's note array; entry: the entry whose
  // list holds the note, or null for a note that belongs to no entry.
  FCNote(int32_t index, host::NoteRecord* record, FCNoteEntry* entry)
      : index(index), record(record), entry(entry) {}

  const char* NameOfClass() const override;

  // Made only in room that the caller owns and keeps for the note's life.
  static void* operator new(size_t, void* room) { return room; }
  static void operator delete(void*, void*) {}
  static void operator delete(void*) {}

  int32_t IndexInEntry() const { return index; }
  host::NoteRecord* Record() const { return record; }
  FCNoteEntry* OwningEntry() const { return entry; }

  bool RemovalMark() const { return removalMark != 0; }
  void SetRemovalMark() { removalMark = 1; }
  // Points the note at its slot in a record that replaced the old one.
  void MoveToRecord(host::NoteRecord* newRecord) { record = newRecord; }
  // Makes the note the one at another slot of its entry, unmarked.
  void MoveToSlot(int32_t newIndex, host::NoteRecord* newRecord) {
    index = newIndex;
    record = newRecord;
    removalMark = 0;
  }

 private:
  uint8_t removalMark = 0;
  int32_t index = 0;
  host::NoteRecord* record = nullptr;
  FCNoteEntry* entry = nullptr;
};
