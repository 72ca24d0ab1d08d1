/*
 * Tests an entry record in stages and returns a fixed message for the first rule it breaks. The
 * note count is checked first because the later loops use it to stay inside the record's note
 * slots. A lone note with id 0 is settled before the general id check, which would refuse it.
 */
#include "fuzz/NormalForm.h"

#include "host/HostAbi.h"
#include "host/RecordBytes.h"

namespace {

namespace er = hostabi::entry_record;
namespace nr = hostabi::note_record;

const uint8_t* Note(const uint8_t* entry, int k) {
  return entry + er::kNotes + static_cast<size_t>(k) * nr::kSize;
}

bool AllZero(const uint8_t* p, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    if (p[i] != 0) return false;
  }
  return true;
}

bool IsPlaceholder(const uint8_t* entry) {
  const uint8_t* note = Note(entry, 0);
  // The flags offset serves as a length here: every byte before the flags must be zero, and the
  // flags word must hold the in-use bit alone.
  return rec::U32(note, nr::kNoteFlags) == hostabi::kNoteInUse && AllZero(note, nr::kNoteFlags) &&
         (rec::U32(entry, er::kEntryFlags) & hostabi::kEntryPlaceholder) != 0;
}

const char* IdProblem(const uint8_t* entry, int count) {
  for (int j = 0; j < count; ++j) {
    const int16_t id = rec::I16(Note(entry, j), nr::kNoteId);
    if (id == 0) return "saved note id 0 outside the placeholder form";
    for (int k = j + 1; k < count; ++k) {
      if (rec::I16(Note(entry, k), nr::kNoteId) == id) return "saved entry with duplicate note ids";
    }
  }
  return nullptr;
}

}  // namespace

const char* NormalForm::ProblemOf(const uint8_t* entry) {
  const int16_t count = rec::I16(entry, er::kNoteCount);
  if (count < 1 || count > hostabi::kMaxNotesPerEntry) return "saved note count outside 1..12";
  for (int k = count; k < hostabi::kMaxNotesPerEntry; ++k) {
    if (!AllZero(Note(entry, k), nr::kSize))
      return "saved note slot beyond the note count not zero";
  }
  for (int k = 0; k < count; ++k) {
    const uint8_t* note = Note(entry, k);
    // Only the id's low five bits are copied, starting at bit 16: id 33 leaves 1, so 0x10000 is
    // expected.
    const uint32_t copy = (static_cast<uint32_t>(rec::I16(note, nr::kNoteId)) & 0x1F) << 16;
    if ((rec::U32(note, nr::kNoteFlags) & hostabi::kNoteIdCopy) != copy) {
      return "saved note id copy differs from the note id";
    }
  }
  if (count == 1 && rec::I16(Note(entry, 0), nr::kNoteId) == 0) {
    return IsPlaceholder(entry) ? nullptr : "saved note id 0 that is no placeholder note";
  }
  return IdProblem(entry, count);
}
