/*
 * Compares a returned frame block with the bytes handed out and gathers the differences as texts.
 * A save check looks at the host's bytes first, then the inhibit flag, then the normal form of
 * each entry; a check for a free stops after the host's bytes. Both public methods start a fresh
 * problem list, so an object can be asked repeatedly. Offsets and the entry count come from the
 * layout, not from the frame under test, so a damaged header cannot steer the loops.
 */
#include "simhost/SaveCheck.h"

#include <cstring>
#include <string>

#include "host/HostAbi.h"
#include "host/RecordBytes.h"
#include "simhost/NormalForm.h"

namespace sim {

namespace {

namespace ef = hostabi::entry_frame;
namespace er = hostabi::entry_record;

}  // namespace

// Both blocks are kept as pointers, so they must outlive this object and span the layout's full
// size.
SaveCheck::SaveCheck(const uint8_t* frame, const uint8_t* original, const FrameLayout& layout)
    : frame_(frame), original_(original), layout_(layout) {}

std::vector<std::string> SaveCheck::Problems(NormalForm::NoteBitRule rule) {
  problems_ = FrameProblems();
  CheckHostBytes();
  // Read from the original bytes, so a module that clears the flag in its frame is still refused.
  if (rec::I16(original_, layout_.headerAt + ef::kSaveInhibit) != 0) {
    problems_.Report("save of a frame whose saveInhibit is set");
  }
  for (size_t i = 0; i < layout_.entryCount; ++i) {
    problems_.SetEntry(static_cast<int64_t>(i));
    NormalForm::Check(EntryOf(frame_, i), EntryOf(original_, i), problems_, rule);
  }
  // Ends the attribution to an entry, so that later reports are not tied to the last one.
  problems_.SetEntry(-1);
  return problems_.Texts();
}

std::vector<std::string> SaveCheck::HostBytesChanged() {
  problems_ = FrameProblems();
  CheckHostBytes();
  return problems_.Texts();
}

void SaveCheck::CheckHostBytes() {
  CheckHeader();
  for (size_t i = 0; i < layout_.entryCount; ++i) CheckEntryBytes(i);
  problems_.SetEntry(-1);
}

void SaveCheck::CheckHeader() {
  const size_t at = layout_.headerAt;
  CheckUnchanged(0, at, "guard before the header");
  CheckField(at + ef::kSlotContext, 2, "header slotContext");
  CheckField(at + ef::kSlot, 2, "header slot");
  CheckField(at + ef::kMeasure, 2, "header measure");
  CheckField(at + ef::kLayer, 2, "header layer");
  CheckField(at + ef::kSaveInhibit, 2, "header saveInhibit");
  CheckField(at + ef::kEntries, 8, "header entries address");
  CheckField(at + ef::kEntryCount, 2, "header entryCount");
  CheckUnchanged(at + ef::kUnused4, 2, "header bytes 4-5");
  CheckUnchanged(at + ef::kUnused12, 2, "header bytes 12-13");
  // Covers what lies between the known header and the first entry; entriesAt must not be less than
  // the header's end, or the unsigned count would wrap.
  CheckUnchanged(at + ef::kHeaderSize, layout_.entriesAt - at - ef::kHeaderSize,
                 "host-private header tail");
  const size_t end = layout_.entriesAt + layout_.entryCount * er::kSize;
  CheckUnchanged(end, layout_.size - end, "guard after the last entry");
}

void SaveCheck::CheckEntryBytes(size_t index) {
  problems_.SetEntry(static_cast<int64_t>(index));
  const size_t base = layout_.entriesAt + index * er::kSize;
  CheckField(base + er::kEntryNumber, 4, "entryNumber");
  CheckField(base + er::kDuration, 2, "duration");
  CheckUnchanged(base + er::kUnused6, 2, "bytes 6-7");
  CheckField(base + er::kMeasurePosition, 4, "measurePosition");
  CheckUnchanged(base + er::kUnused140, 6, "bytes 140-145");
  // The flag words are shared between host and module, so they are compared under a mask instead
  // of whole. A change confined to the module's bits passes.
  const uint32_t hostMask = ~hostabi::kEntryFlagsOfModule;
  if ((rec::U32(frame_, base + er::kEntryFlags) & hostMask) !=
      (rec::U32(original_, base + er::kEntryFlags) & hostMask)) {
    problems_.Report("host bits of entryFlags changed");
  }
  // The complement is computed as int; the cast brings it back to the 16 bits of the field.
  const auto hostMask2 = static_cast<uint16_t>(~hostabi::kEntryFlags2OfModule);
  if ((rec::U16(frame_, base + er::kEntryFlags2) & hostMask2) !=
      (rec::U16(original_, base + er::kEntryFlags2) & hostMask2)) {
    problems_.Report("host bits of entryFlags2 changed");
  }
}

void SaveCheck::CheckUnchanged(size_t offset, size_t count, const char* what) {
  if (std::memcmp(frame_ + offset, original_ + offset, count) != 0) {
    problems_.Report(std::string(what) + " (not the module's) changed");
  }
}

void SaveCheck::CheckField(size_t offset, size_t width, const char* what) {
  if (std::memcmp(frame_ + offset, original_ + offset, width) != 0) {
    problems_.Report(std::string(what) + " changed");
  }
}

const uint8_t* SaveCheck::EntryOf(const uint8_t* block, size_t index) const {
  return block + layout_.entriesAt + index * er::kSize;
}

}  // namespace sim
