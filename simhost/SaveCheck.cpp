#include "simhost/SaveCheck.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "host/HostAbi.h"
#include "host/RecordBytes.h"
#include "simhost/FrameImage.h"

namespace sim {

namespace {

namespace ef = hostabi::entry_frame;
namespace er = hostabi::entry_record;
namespace nr = hostabi::note_record;

bool AllZero(const uint8_t* bytes, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    if (bytes[i] != 0) return false;
  }
  return true;
}

bool IsPlaceholderForm(const uint8_t* record) {
  const uint8_t* note = record + er::kNotes;
  return (rec::U32(record, er::kEntryFlags) & hostabi::kEntryPlaceholder) != 0 &&
         rec::I16(record, er::kNoteCount) == 1 && AllZero(note, nr::kNoteFlags) &&
         rec::U32(note, nr::kNoteFlags) == hostabi::kNoteInUse;
}

}  // namespace

SaveCheck::SaveCheck(const uint8_t* frame, const uint8_t* original, size_t entryCount)
    : frame_(frame), original_(original), entryCount_(entryCount) {}

std::vector<std::string> SaveCheck::Problems() {
  problems_.clear();
  CheckHeader();
  for (size_t i = 0; i < entryCount_; ++i) CheckEntry(i);
  return problems_;
}

void SaveCheck::CheckHeader() {
  CheckField(ef::kSlotContext, 2, "header slotContext");
  CheckField(ef::kSlot, 2, "header slot");
  CheckField(ef::kMeasure, 2, "header measure");
  CheckField(ef::kLayer, 2, "header layer");
  CheckField(ef::kSaveInhibit, 2, "header saveInhibit");
  CheckField(ef::kEntries, 8, "header entries address");
  CheckField(ef::kEntryCount, 2, "header entryCount");
  CheckUnchanged(ef::kUnused4, 2, "header bytes 4-5");
  CheckUnchanged(ef::kUnused12, 2, "header bytes 12-13");
  CheckUnchanged(ef::kHeaderSize, FrameImage::kTailSize, "host-private header tail");
  CheckUnchanged(FrameImage::SizeFor(entryCount_) - FrameImage::kGuardSize, FrameImage::kGuardSize,
                 "guard after the last entry");
  if (rec::I16(original_, ef::kSaveInhibit) != 0) {
    Report("save of a frame whose saveInhibit is set");
  }
}

void SaveCheck::CheckEntry(size_t index) {
  entry_ = static_cast<int64_t>(index);
  const size_t base = FrameImage::kEntriesOffset + index * er::kSize;
  CheckField(base + er::kEntryNumber, 4, "entryNumber");
  CheckUnchanged(base + er::kUnused6, 2, "bytes 6-7");
  CheckUnchanged(base + er::kUnused140, 6, "bytes 140-145");
  const uint32_t hostMask = ~FrameImage::kNamedEntryFlags;
  if ((rec::U32(frame_, base + er::kEntryFlags) & hostMask) !=
      (rec::U32(original_, base + er::kEntryFlags) & hostMask)) {
    Report("host bits of entryFlags changed");
  }
  const uint16_t hostMask2 = static_cast<uint16_t>(~FrameImage::kNamedEntryFlags2);
  if ((rec::U16(frame_, base + er::kEntryFlags2) & hostMask2) !=
      (rec::U16(original_, base + er::kEntryFlags2) & hostMask2)) {
    Report("host bits of entryFlags2 changed");
  }
  CheckNotes(frame_ + base);
  entry_ = -1;
}

void SaveCheck::CheckNotes(const uint8_t* record) {
  const int count = rec::I16(record, er::kNoteCount);
  if (count < 1 || count > hostabi::kMaxNotesPerEntry) {
    Report("not normalised: noteCount " + std::to_string(count));
    return;
  }
  const bool placeholder = IsPlaceholderForm(record);
  if (!placeholder) CheckNoteIds(record, count);
  for (int j = count; j < hostabi::kMaxNotesPerEntry; ++j) {
    if (!AllZero(record + er::kNotes + j * nr::kSize, nr::kSize)) {
      Report("not normalised: note slot " + std::to_string(j) + " past the note count is not zero");
    }
  }
  const uint32_t flags = rec::U32(record, er::kEntryFlags);
  const bool isNote = (flags & hostabi::kEntryIsNote) != 0;
  if (!isNote && (flags & hostabi::kEntryPlaceholder) == 0) {
    Report("notes on an entry without the note bit");
  }
  if (isNote && placeholder) {
    Report("an entry with the note bit holds only the placeholder");
  }
}

// Ids are compared with those of the notes before: twelve notes at most.
void SaveCheck::CheckNoteIds(const uint8_t* record, int count) {
  int16_t seen[hostabi::kMaxNotesPerEntry] = {};
  for (int j = 0; j < count; ++j) {
    note_ = j;
    const uint8_t* note = record + er::kNotes + j * nr::kSize;
    const int16_t id = rec::I16(note, nr::kNoteId);
    if (id == 0) Report("not normalised: note id 0");
    const bool repeated = id != 0 && std::find(seen, seen + j, id) != seen + j;
    if (repeated) Report("not normalised: note id " + std::to_string(id) + " repeated");
    seen[j] = id;
    const uint32_t copy = (rec::U32(note, nr::kNoteFlags) & hostabi::kNoteIdCopy) >> 16;
    if (copy != static_cast<uint32_t>(id & 0x1F)) {
      Report("not normalised: note id copy " + std::to_string(copy) + " for id " +
             std::to_string(id));
    }
  }
  note_ = -1;
}

void SaveCheck::CheckUnchanged(size_t offset, size_t count, const char* what) {
  if (std::memcmp(frame_ + offset, original_ + offset, count) != 0) {
    Report(std::string(what) + " (not the module's) changed");
  }
}

void SaveCheck::CheckField(size_t offset, size_t width, const char* what) {
  if (std::memcmp(frame_ + offset, original_ + offset, width) != 0) {
    Report(std::string(what) + " changed");
  }
}

void SaveCheck::Report(const std::string& text) {
  std::string where;
  if (entry_ >= 0) where = "entry " + std::to_string(entry_) + ": ";
  if (note_ >= 0) where += "note " + std::to_string(note_) + ": ";
  problems_.push_back(where + text);
}

}  // namespace sim
