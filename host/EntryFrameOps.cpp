/*
 * Passes entry frames between the module and the host, and repairs their records before each save.
 * A frame is loaded, edited, saved and at last freed; saving does not free it. Every host call
 * here carries the framework's version word.
 */
#include "host/EntryFrameOps.h"

#include "host/HostFunctionTable.h"

namespace host {

namespace {

constexpr uint32_t kVersion = hostabi::kFrameworkVersion;

// Slot j is skipped, or every note would clash with itself.
bool IdTakenByOther(const EntryRecord* e, int count, int j, int16_t id) {
  for (int k = 0; k < count; ++k) {
    if (k != j && NoteId(EntryNote(e, k)) == id) return true;
  }
  return false;
}

// The number after highest that is nonzero and that no other note of the
// entry carries. Up to 32767 that is highest + 1; past it the count wraps into
// the negative ids, where it has to step over ids still in use.
int16_t NextFreeId(const EntryRecord* e, int count, int j, int16_t highest) {
  int16_t next = highest;
  // Ends because at most eleven other notes can hold an id.
  do {
    next = static_cast<int16_t>(next + 1);
  } while (next == 0 || IdTakenByOther(e, count, j, next));
  return next;
}

void NormalizeEntry(EntryRecord* e) {
  const int count = EntryNoteCount(e);
  SetEntryNoteCount(e, count);
  // Starting at 0 leaves negative ids out of the maximum.
  int16_t highest = 0;
  for (int j = 0; j < count; ++j) {
    const int16_t id = NoteId(EntryNote(e, j));
    if (id > highest) highest = id;
  }
  for (int j = 0; j < count; ++j) {
    NoteRecord* note = EntryNote(e, j);
    const int16_t id = NoteId(note);
    // The first of two equal ids is the one renumbered: 3, 3, 0 becomes 4, 3, 5.
    if (id == 0 || IdTakenByOther(e, count, j, id)) {
      highest = NextFreeId(e, count, j, highest);
      SetNoteId(note, highest);
    }
  }
  // Runs once the ids are final, since the flags copy their low five bits: id 37 is stored as 5.
  for (int j = 0; j < count; ++j) {
    NoteRecord* note = EntryNote(e, j);
    SetNoteFlags(note, hostabi::WithNoteIdCopy(NoteFlags(note), NoteId(note)));
  }
  // Must come before the placeholder is set, because with no notes this also clears slot 0.
  for (int j = count; j < hostabi::kMaxNotesPerEntry; ++j) {
    rec::Zero(EntryNote(e, j), 0, hostabi::note_record::kSize);
  }
  if (count == 0) {
    SetEntryNoteCount(e, 1);
    SetNoteFlags(EntryNote(e, 0), hostabi::kNoteInUse);
    SetEntryFlags(e, EntryFlags(e) | hostabi::kEntryPlaceholder);
  }
}

}  // namespace

EntryFrame* LoadEntryFrame(uint16_t slotContext, uint16_t slot, uint16_t measure, uint16_t layer,
                           uint16_t loadFlag) {
  auto fn = HostFunctionTable::Get<FX_LoadTGF_Fn>(HostFunction::LoadTGF);
  return fn != nullptr ? fn(slotContext, slot, measure, layer, loadFlag, kVersion) : nullptr;
}

int16_t SaveEntryFrame(EntryFrame* frame) {
  NormalizeEntryFrame(frame);
  auto fn = HostFunctionTable::Get<FX_SaveTGF_Fn>(HostFunction::SaveTGF);
  return fn != nullptr ? fn(frame, kVersion) : 0;
}

void FreeEntryFrame(EntryFrame* frame) {
  auto fn = HostFunctionTable::Get<FX_FreeTGF_Fn>(HostFunction::FreeTGF);
  if (fn != nullptr) fn(frame, kVersion);
}

void NormalizeEntryFrame(EntryFrame* frame) {
  // A negative count or null entries address gives 0, so nothing is touched.
  const int count = FrameEntryCount(frame);
  for (int j = 0; j < count; ++j) NormalizeEntry(FrameEntry(frame, j));
}

}  // namespace host
