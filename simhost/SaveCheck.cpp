#include "simhost/SaveCheck.h"

#include <cstring>
#include <set>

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
    problems_.push_back("save of a frame whose saveInhibit is set");
  }
}

void SaveCheck::CheckEntry(size_t index) {
  const std::string where = "entry " + std::to_string(index) + ": ";
  const size_t base = FrameImage::kEntriesOffset + index * er::kSize;
  CheckField(base + er::kEntryNumber, 4, where + "entryNumber");
  CheckUnchanged(base + er::kUnused6, 2, where + "bytes 6-7");
  CheckUnchanged(base + er::kUnused140, 6, where + "bytes 140-145");
  const uint32_t hostMask = ~FrameImage::kNamedEntryFlags;
  if ((rec::U32(frame_, base + er::kEntryFlags) & hostMask) !=
      (rec::U32(original_, base + er::kEntryFlags) & hostMask)) {
    problems_.push_back(where + "host bits of entryFlags changed");
  }
  const uint16_t hostMask2 = static_cast<uint16_t>(~FrameImage::kNamedEntryFlags2);
  if ((rec::U16(frame_, base + er::kEntryFlags2) & hostMask2) !=
      (rec::U16(original_, base + er::kEntryFlags2) & hostMask2)) {
    problems_.push_back(where + "host bits of entryFlags2 changed");
  }
  CheckNotes(frame_ + base, where);
}

void SaveCheck::CheckNotes(const uint8_t* record, const std::string& where) {
  const int count = rec::I16(record, er::kNoteCount);
  if (count < 1 || count > hostabi::kMaxNotesPerEntry) {
    problems_.push_back(where + "not normalised: noteCount " + std::to_string(count));
    return;
  }
  const bool placeholder = IsPlaceholderForm(record);
  if (!placeholder) CheckNoteIds(record, count, where);
  for (int j = count; j < hostabi::kMaxNotesPerEntry; ++j) {
    if (!AllZero(record + er::kNotes + j * nr::kSize, nr::kSize)) {
      problems_.push_back(where + "not normalised: note slot " + std::to_string(j) +
                          " past the note count is not zero");
    }
  }
  const uint32_t flags = rec::U32(record, er::kEntryFlags);
  const bool isNote = (flags & hostabi::kEntryIsNote) != 0;
  if (!isNote && (flags & hostabi::kEntryPlaceholder) == 0) {
    problems_.push_back(where + "notes on an entry without the note bit");
  }
  if (isNote && placeholder) {
    problems_.push_back(where + "an entry with the note bit holds only the placeholder");
  }
}

void SaveCheck::CheckNoteIds(const uint8_t* record, int count, const std::string& where) {
  std::set<int16_t> ids;
  for (int j = 0; j < count; ++j) {
    const uint8_t* note = record + er::kNotes + j * nr::kSize;
    const int16_t id = rec::I16(note, nr::kNoteId);
    const std::string what = where + "note " + std::to_string(j) + ": ";
    if (id == 0) problems_.push_back(what + "not normalised: note id 0");
    if (id != 0 && !ids.insert(id).second) {
      problems_.push_back(what + "not normalised: note id " + std::to_string(id) + " repeated");
    }
    const uint32_t copy = (rec::U32(note, nr::kNoteFlags) & hostabi::kNoteIdCopy) >> 16;
    if (copy != static_cast<uint32_t>(id & 0x1F)) {
      problems_.push_back(what + "not normalised: note id copy " + std::to_string(copy) +
                          " for id " + std::to_string(id));
    }
  }
}

void SaveCheck::CheckUnchanged(size_t offset, size_t count, const std::string& what) {
  if (std::memcmp(frame_ + offset, original_ + offset, count) != 0) {
    problems_.push_back(what + " (not the module's) changed");
  }
}

void SaveCheck::CheckField(size_t offset, size_t width, const std::string& what) {
  if (std::memcmp(frame_ + offset, original_ + offset, width) != 0) {
    problems_.push_back(what + " changed");
  }
}

}  // namespace sim
