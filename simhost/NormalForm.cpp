/*
 * Brings entry records into the form a save asks for, and reports where a record falls short of
 * it. The writing path walks a frame's entry array and edits the records in place; the checking
 * path only reads a record and sends its findings to the caller's FrameProblems. Both work from
 * the note count, which also marks where the free slots begin. The checks run from the count to
 * the ids, the free slots and last the note bit, which is judged against the record as handed out.
 */
#include "simhost/NormalForm.h"

#include <algorithm>
#include <string>

#include "host/HostAbi.h"
#include "host/RecordBytes.h"

namespace sim {

namespace {

namespace ef = hostabi::entry_frame;
namespace er = hostabi::entry_record;
namespace nr = hostabi::note_record;

uint8_t* NoteOf(uint8_t* record, int j) {
  return record + er::kNotes + static_cast<size_t>(j) * nr::kSize;
}

const uint8_t* NoteOf(const uint8_t* record, int j) {
  return record + er::kNotes + static_cast<size_t>(j) * nr::kSize;
}

bool AllZero(const uint8_t* bytes, size_t count) {
  return std::all_of(bytes, bytes + count, [](uint8_t b) { return b == 0; });
}

bool IsNote(const uint8_t* record) {
  return (rec::U32(record, er::kEntryFlags) & hostabi::kEntryIsNote) != 0;
}

}  // namespace

void NormalForm::Apply(void* frame) {
  auto* entries = static_cast<uint8_t*>(rec::Pointer(frame, ef::kEntries));
  const int count = rec::I16(frame, ef::kEntryCount);
  for (int i = 0; i < count; ++i) ApplyToEntry(entries + static_cast<size_t>(i) * er::kSize);
}

void NormalForm::ApplyToEntry(uint8_t* record) {
  const int count = rec::I16(record, er::kNoteCount);
  for (int j = 0; j < count; ++j) {
    uint8_t* note = NoteOf(record, j);
    rec::PutU32(
        note, nr::kNoteFlags,
        hostabi::WithNoteIdCopy(rec::U32(note, nr::kNoteFlags), rec::I16(note, nr::kNoteId)));
  }
  // Clearing comes before the placeholder is written: with a count of 0 this loop also zeroes slot
  // 0, which would wipe the placeholder's flags.
  for (int j = count; j < hostabi::kMaxNotesPerEntry; ++j)
    rec::Zero(NoteOf(record, j), 0, nr::kSize);
  if (count == 0) {
    rec::PutI16(record, er::kNoteCount, 1);
    rec::PutU32(NoteOf(record, 0), nr::kNoteFlags, hostabi::kNoteInUse);
    rec::PutU32(record, er::kEntryFlags,
                rec::U32(record, er::kEntryFlags) | hostabi::kEntryPlaceholder);
  }
}

void NormalForm::Check(const uint8_t* record, const uint8_t* handedOut, FrameProblems& problems,
                       NoteBitRule rule) {
  const int count = rec::I16(record, er::kNoteCount);
  // The return is needed because the count bounds the slot loops below and the index into the
  // array of seen ids.
  if (count < 1 || count > hostabi::kMaxNotesPerEntry) {
    problems.Report("not normalised: noteCount " + std::to_string(count));
    return;
  }
  // A placeholder's note has id 0, which the id check would report.
  if (!IsPlaceholder(record)) CheckNoteIds(record, count, problems);
  for (int j = count; j < hostabi::kMaxNotesPerEntry; ++j) {
    if (!AllZero(NoteOf(record, j), nr::kSize)) {
      problems.Report("not normalised: note slot " + std::to_string(j) +
                      " past the note count is not zero");
    }
  }
  if (rule == NoteBitRule::Checked) CheckNoteBit(record, handedOut, problems);
}

bool NormalForm::HasOddNoteBit(const uint8_t* record) {
  const int notes =
      std::clamp<int>(rec::I16(record, er::kNoteCount), 0, hostabi::kMaxNotesPerEntry);
  // A record without notes and without the note bit is in step, as is one with both.
  return IsNote(record) != (notes > 0);
}

bool NormalForm::IsPlaceholder(const uint8_t* record) {
  const uint8_t* note = NoteOf(record, 0);
  return (rec::U32(record, er::kEntryFlags) & hostabi::kEntryPlaceholder) != 0 &&
         rec::I16(record, er::kNoteCount) == 1 && AllZero(note, nr::kNoteFlags) &&
         rec::U32(note, nr::kNoteFlags) == hostabi::kNoteInUse;
}

// Ids are compared with those of the notes before: twelve notes at most.
void NormalForm::CheckNoteIds(const uint8_t* record, int count, FrameProblems& problems) {
  int16_t seen[hostabi::kMaxNotesPerEntry] = {};
  for (int j = 0; j < count; ++j) {
    problems.SetNote(j);
    const uint8_t* note = NoteOf(record, j);
    const int16_t id = rec::I16(note, nr::kNoteId);
    if (id == 0) problems.Report("not normalised: note id 0");
    // Only the j ids before this one are searched, so a note never matches itself. For ids 1, 2, 1
    // the third note is reported.
    const bool repeated = id != 0 && std::find(seen, seen + j, id) != seen + j;
    if (repeated) problems.Report("not normalised: note id " + std::to_string(id) + " repeated");
    seen[j] = id;
    const uint32_t flags = rec::U32(note, nr::kNoteFlags);
    if (!hostabi::NoteIdCopyMatches(flags, id)) {
      problems.Report("not normalised: note id copy " +
                      std::to_string(hostabi::DecodeNoteIdCopy(flags)) + " for id " +
                      std::to_string(id));
    }
  }
  problems.SetNote(-1);
}

void NormalForm::CheckNoteBit(const uint8_t* record, const uint8_t* handedOut,
                              FrameProblems& problems) {
  // The module is not held to a rule that the host's own record already broke.
  if (HasOddNoteBit(handedOut)) return;
  const bool isNote = IsNote(record);
  // The placeholder bit alone is asked for here, while the test below wants the whole placeholder
  // form.
  if (!isNote && (rec::U32(record, er::kEntryFlags) & hostabi::kEntryPlaceholder) == 0) {
    problems.Report("notes on an entry without the note bit");
  }
  if (isNote && IsPlaceholder(record)) {
    problems.Report("an entry with the note bit holds only the placeholder");
  }
}

}  // namespace sim
