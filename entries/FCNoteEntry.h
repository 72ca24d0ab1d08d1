// One entry (a chord, a single note or a rest) of a layer: a view of one
// EntryRecord inside a host frame, with one FCNote for each of its note
// records. Every edit is written straight into the record; the document sees
// it when the layer that owns the frame saves it. The entry owns its notes,
// never its record or frame.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "entries/FCNote.h"
#include "framework/FCCollection.h"
#include "host/EntryFrameAccess.h"
#include "host/HostAbi.h"
#include "score/EntryPlace.h"

class FCNoteEntry : public __FCCollection {
 public:
  // record lies inside frame, both owned by the caller's layer; previous is
  // the layer's entry before this one, or null.
  FCNoteEntry(host::EntryRecord* record, host::EntryFrame* frame, int16_t measure, int16_t staff,
              FCNoteEntry* previous);
  ~FCNoteEntry() override;

  const char* NameOfClass() const override;

  // Entry objects come from their own pool (EntryObjectPool).
  static void* operator new(size_t size);
  static void operator delete(void* block, size_t size);

  host::EntryRecord* Record() const { return record; }
  host::EntryFrame* Frame() const { return frame; }
  int16_t Measure() const { return measure; }
  int16_t Staff() const { return staff; }
  FCNoteEntry* Previous() const { return previous; }
  FCNoteEntry* Next() const { return next; }
  void SetNext(FCNoteEntry* entry) { next = entry; }
  // Measure, staff and position in the measure, for region tests.
  EntryPlace Place() const;
  // True when the entry carries pitches, false for a rest.
  bool IsNoteEntry() const { return (host::EntryFlags(record) & hostabi::kEntryIsNote) != 0; }
  // The note at position i of the list, or null.
  FCNote* NoteAt(int32_t i) const { return static_cast<FCNote*>(ItemAt(i)); }

  // Makes the note list anew from the record's note count.
  void RebuildNotes();
  // Adds a note with pitch 0 and the smallest free id; null for a rest or an
  // entry that already has twelve notes.
  FCNote* AppendNote();
  // Takes over the source's note records verbatim; the source is only read.
  void ReplaceNotesFrom(const FCNoteEntry& source);
  // Takes out a note of this entry; the last note leaves a rest. False when
  // the note is not in the list.
  bool RemoveNote(FCNote* note);
  // Closes the gaps left by notes marked for removal.
  void PackNotes();
  // Makes the entry a note entry whose first note is blank; that note's
  // record, which stays in the entry's record.
  host::NoteRecord* ConvertToNoteEntry();
  void ConvertToRestEntry();

  // Points the entry and its notes at the record that replaced theirs in a
  // reloaded frame (both owned by the layer).
  void MoveToFrame(host::EntryFrame* newFrame, host::EntryRecord* newRecord);

 private:
  // Makes the note of the slot at the end of the list, in the slot's room.
  void AddNextNote();
  void DeleteNotesFrom(int32_t index);
  int16_t FreeNoteId() const;

  // Measure and staff come first, where they fill the room the collection's
  // own fields leave: the entry's fields then end on the first cache line.
  int16_t measure = 0;
  int16_t staff = 0;
  host::EntryRecord* record = nullptr;
  host::EntryFrame* frame = nullptr;
  FCNoteEntry* previous = nullptr;
  FCNoteEntry* next = nullptr;
  // Room for the notes of any entry the host allows, and for their list,
  // inside the entry: a chord that gains notes never moves its list, and
  // note i of the list lives in noteRoom[i]. The notes come first, beside
  // the fields above, so that a small chord's entry fills few cache lines;
  // the list's room is left unset, as the collection reads only the
  // positions below its count, and the positions past a small chord's notes
  // are then never touched.
  struct alignas(FCNote) NoteRoom {
    std::byte bytes[sizeof(FCNote)];
  };
  std::array<NoteRoom, hostabi::kMaxNotesPerEntry> noteRoom;
  std::array<__FCBase*, hostabi::kMaxNotesPerEntry> noteItems;
};
