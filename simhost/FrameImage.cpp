#include "simhost/FrameImage.h"

#include "host/HostAbi.h"
#include "host/RecordBytes.h"

namespace sim {

namespace {

namespace ef = hostabi::entry_frame;
namespace er = hostabi::entry_record;
namespace nr = hostabi::note_record;

// A canary byte never 0, so a module that clears bytes it does not own is
// caught as surely as one that writes them.
uint8_t CanaryByte(uint32_t seed, size_t offset) {
  uint32_t x = seed * 0x9E3779B1u + static_cast<uint32_t>(offset) * 0x85EBCA77u;
  x ^= x >> 15;
  x *= 0x2C1B3C6Du;
  x ^= x >> 12;
  const auto byte = static_cast<uint8_t>(x);
  return byte == 0 ? 0xA5 : byte;
}

void FillCanary(uint8_t* base, size_t offset, size_t count, uint32_t seed) {
  for (size_t i = 0; i < count; ++i) base[offset + i] = CanaryByte(seed, offset + i);
}

uint32_t CanaryWord(uint32_t seed, size_t offset) {
  uint8_t bytes[4];
  for (size_t i = 0; i < 4; ++i) bytes[i] = CanaryByte(seed, offset + i);
  return rec::U32(bytes, 0);
}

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

size_t FrameImage::SizeFor(size_t entryCount) {
  return kEntriesOffset + entryCount * er::kSize + kGuardSize;
}

void FrameImage::Build(uint8_t* block, const Header& header, const std::vector<Entry>& entries,
                       uint32_t seed, const Misstatement* misstatement) {
  const size_t size = SizeFor(entries.size());
  FillCanary(block, 0, size, seed);
  rec::PutU16(block, ef::kSlotContext, header.slotContext);
  rec::PutU16(block, ef::kSlot, header.slot);
  rec::PutI16(block, ef::kMeasure, header.measure);
  rec::PutI16(block, ef::kLayer, header.layer);
  rec::PutI16(block, ef::kSaveInhibit, header.saveInhibit);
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
    rec::PutI16(block, ef::kEntryCount, static_cast<int16_t>(-static_cast<int>(entryCount) - 1));
  }
  if (misstatement.hiddenEntries == HiddenEntries::NoAddress) {
    rec::PutPointer(block, ef::kEntries, nullptr);
  }
  for (const auto& [index, noteCount] : misstatement.noteCounts) {
    if (index < entryCount) {
      rec::PutI16(block + kEntriesOffset + index * er::kSize, er::kNoteCount, noteCount);
    }
  }
}

void FrameImage::BuildEntry(uint8_t* record, const Entry& entry, uint32_t seed) {
  rec::PutU32(record, er::kEntryNumber, entry.entryNumber);
  rec::PutU16(record, er::kDuration, entry.duration);
  const uint32_t hostFlags = CanaryWord(seed, er::kEntryFlags) & ~kNamedEntryFlags;
  rec::PutU32(record, er::kEntryFlags, (entry.entryFlags & kNamedEntryFlags) | hostFlags);
  const auto hostFlags2 =
      static_cast<uint16_t>(CanaryWord(seed, er::kEntryFlags2) & ~kNamedEntryFlags2);
  rec::PutU16(record, er::kEntryFlags2,
              static_cast<uint16_t>((entry.entryFlags2 & kNamedEntryFlags2) | hostFlags2));
  rec::PutI16(record, er::kNoteCount, static_cast<int16_t>(entry.notes.size()));
  for (size_t j = 0; j < entry.notes.size(); ++j) {
    WriteNote(record + er::kNotes + j * nr::kSize, entry.notes[j]);
  }
  rec::PutI32(record, er::kMeasurePosition, entry.measurePosition);
}

void FrameImage::ReadEntries(const uint8_t* block, size_t entryCount,
                             std::vector<Entry>& entries) {
  entries.resize(entryCount);
  for (size_t i = 0; i < entryCount; ++i) {
    const uint8_t* record = EntryAt(block, i);
    Entry& entry = entries[i];
    entry.entryNumber = rec::U32(record, er::kEntryNumber);
    entry.duration = rec::U16(record, er::kDuration);
    entry.measurePosition = rec::I32(record, er::kMeasurePosition);
    entry.entryFlags =
        rec::U32(record, er::kEntryFlags) & kNamedEntryFlags & ~hostabi::kEntryPlaceholder;
    entry.entryFlags2 = rec::U16(record, er::kEntryFlags2) & kNamedEntryFlags2;
    entry.notes.clear();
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
