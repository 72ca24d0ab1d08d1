/*
 * Turns document entries into the raw bytes of an entry frame, and saved bytes back into entries.
 * Building works in layers over one block: canary values everywhere, then the header fields, then
 * each record's fields, and last any planned misstatement, which overwrites what was written
 * correctly before. Reading looks at the records alone and keeps only the flag bits that belong to
 * the module. Both directions share the same field offsets, so a field added to one must be added
 * to the other.
 */
#include "simhost/FrameImage.h"

#include "host/HostAbi.h"
#include "host/RecordBytes.h"
#include "simhost/Canary.h"

namespace sim {

namespace {

namespace ef = hostabi::entry_frame;
namespace er = hostabi::entry_record;
namespace nr = hostabi::note_record;

void WriteNote(uint8_t* slot, const Note& note) {
  rec::PutI16(slot, nr::kPitchWord1, note.pitchWord1);
  rec::PutI16(slot, nr::kPitchWord2, note.pitchWord2);
  rec::PutI16(slot, nr::kNoteId, note.noteId);
  rec::PutU32(slot, nr::kNoteFlags, note.noteFlags);
}

Note ReadNote(const uint8_t* slot) {
  return {rec::I16(slot, nr::kPitchWord1), rec::I16(slot, nr::kPitchWord2),
          rec::I16(slot, nr::kNoteId), rec::U32(slot, nr::kNoteFlags)};
}

}  // namespace

// Two entries take 64 + 2 * 146 + 16 = 372 bytes; an empty cell still takes 80.
size_t FrameImage::SizeFor(size_t entryCount) {
  return kEntriesOffset + entryCount * er::kSize + kGuardSize;
}

FrameLayout FrameImage::LayoutFor(size_t entryCount) {
  return {0, kEntriesOffset, entryCount, SizeFor(entryCount)};
}

void FrameImage::Build(uint8_t* block, const Header& header, const std::vector<Entry>& entries,
                       uint32_t seed, const Misstatement* misstatement) {
  const size_t size = SizeFor(entries.size());
  // The fill has to come first: bytes that no later write touches, such as the tail and the guard,
  // keep their canary values.
  Canary::Fill(block, 0, size, seed);
  rec::PutU16(block, ef::kSlotContext, header.slotContext);
  rec::PutU16(block, ef::kSlot, header.slot);
  rec::PutI16(block, ef::kMeasure, header.measure);
  rec::PutI16(block, ef::kLayer, header.layer);
  rec::PutI16(block, ef::kSaveInhibit, header.saveInhibit);
  // This is an absolute address into this very block, so a copy of the bytes still points at the
  // records here.
  rec::PutPointer(block, ef::kEntries, block + kEntriesOffset);
  rec::PutI16(block, ef::kEntryCount, static_cast<int16_t>(entries.size()));
  for (size_t i = 0; i < entries.size(); ++i) {
    BuildEntry(block + kEntriesOffset + i * er::kSize, entries[i],
               seed ^ static_cast<uint32_t>(0x1000 + i));
  }
  if (misstatement != nullptr) Misstate(block, entries.size(), *misstatement);
}

void FrameImage::Misstate(uint8_t* block, size_t entryCount, const Misstatement& misstatement) {
  if (misstatement.hiddenEntries == HiddenEntries::NegativeCount) {
    // One below the negated count, so that even an empty cell gets a negative number: 3 entries
    // give -4, and 0 entries give -1.
    rec::PutI16(block, ef::kEntryCount, static_cast<int16_t>(-static_cast<int>(entryCount) - 1));
  }
  if (misstatement.hiddenEntries == HiddenEntries::NoAddress) {
    rec::PutPointer(block, ef::kEntries, nullptr);
  }
  for (const auto& [index, noteCount] : misstatement.noteCounts) {
    // An index past the last record is skipped, as the write would land in the guard or beyond the
    // block.
    if (index < entryCount) {
      rec::PutI16(block + kEntriesOffset + index * er::kSize, er::kNoteCount, noteCount);
    }
  }
}

void FrameImage::BuildEntry(uint8_t* record, const Entry& entry, uint32_t seed) {
  rec::PutU32(record, er::kEntryNumber, entry.entryNumber);
  rec::PutU16(record, er::kDuration, entry.duration);
  constexpr uint32_t kModule = hostabi::kEntryFlagsOfModule;
  constexpr uint16_t kModule2 = hostabi::kEntryFlags2OfModule;
  // Bits outside the module's mask come from the canary and those inside it from the entry, so
  // neither side can alter the other's.
  const uint32_t hostFlags = Canary::Word(seed, er::kEntryFlags) & ~kModule;
  rec::PutU32(record, er::kEntryFlags, (entry.entryFlags & kModule) | hostFlags);
  const auto hostFlags2 = static_cast<uint16_t>(Canary::Word(seed, er::kEntryFlags2) & ~kModule2);
  rec::PutU16(record, er::kEntryFlags2,
              static_cast<uint16_t>((entry.entryFlags2 & kModule2) | hostFlags2));
  rec::PutI16(record, er::kNoteCount, static_cast<int16_t>(entry.notes.size()));
  for (size_t j = 0; j < entry.notes.size(); ++j) {
    WriteNote(record + er::kNotes + j * nr::kSize, entry.notes[j]);
  }
  rec::PutI32(record, er::kMeasurePosition, entry.measurePosition);
}

void FrameImage::ReadEntries(const uint8_t* block, size_t entryCount, std::vector<Entry>& entries) {
  entries.resize(entryCount);
  for (size_t i = 0; i < entryCount; ++i) {
    const uint8_t* record = EntryAt(block, i);
    Entry& entry = entries[i];
    entry.entryNumber = rec::U32(record, er::kEntryNumber);
    entry.duration = rec::U16(record, er::kDuration);
    entry.measurePosition = rec::I32(record, er::kMeasurePosition);
    entry.entryFlags = rec::U32(record, er::kEntryFlags) & hostabi::kEntryFlagsOfModule &
                       ~hostabi::kEntryPlaceholder;
    entry.entryFlags2 = rec::U16(record, er::kEntryFlags2) & hostabi::kEntryFlags2OfModule;
    // Entries are reused from an earlier read, so old notes must go even when the record turns out
    // to be a rest.
    entry.notes.clear();
    // The note bit decides, not the stated count: a record without the bit becomes a rest whatever
    // its count says. With the bit set, the count is used unchecked, so the frame must have been
    // validated before.
    if ((entry.entryFlags & hostabi::kEntryIsNote) != 0) {
      const int count = rec::I16(record, er::kNoteCount);
      entry.notes.reserve(static_cast<size_t>(count));
      for (int j = 0; j < count; ++j)
        entry.notes.push_back(ReadNote(record + er::kNotes + j * nr::kSize));
    }
  }
}

const uint8_t* FrameImage::EntryAt(const uint8_t* block, size_t index) {
  return block + kEntriesOffset + index * er::kSize;
}

}  // namespace sim
