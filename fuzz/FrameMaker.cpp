/*
 * Builds frames by reading a tape of bytes in a fixed order, where mode bytes decide which further
 * bytes are read. Make takes the frame's mode, sizes the frame within the budgets, then has
 * FillHeader and FillRecord write into it before sealing it. Because reads depend on earlier ones,
 * moving one changes what the rest of an input means.
 */
#include "fuzz/FrameMaker.h"

#include <algorithm>

#include "host/HostAbi.h"
#include "host/RecordBytes.h"

namespace {

namespace ef = hostabi::entry_frame;
namespace er = hostabi::entry_record;
namespace nr = hostabi::note_record;

// Bits of a frame description's first byte; 0 means a failed load.
constexpr uint8_t kHeaderFromTape = 0x02;
// The mode bits combine: 0x06 takes both the request fields and the inhibit word from the tape.
constexpr uint8_t kSaveInhibit = 0x04;
constexpr uint8_t kNullEntries = 0x08;
constexpr uint8_t kHostBytesFromTape = 0x10;

// Bits of a record description's first byte.
constexpr uint8_t kRecordRaw = 0x80;
constexpr uint8_t kUnnumbered = 0x01;
// Leaves the note slots past the count as the frame had them instead of zeroing them.
constexpr uint8_t kStaleSlots = 0x40;

}  // namespace

int FrameMaker::RecordsFor(int16_t claimed) {
  if (claimed <= 0) return 0;
  // With 1000 records made, a claim of 200 gets min(128, 24) = 24.
  const int room = std::min(kRecordsPerFrame, kRecordBudget - recordsMade_);
  return std::min<int>(claimed, room);
}

std::unique_ptr<HostFrame> FrameMaker::Make(const FrameRequest& request) {
  if (tape_.Exhausted() || framesMade_ >= kFrameBudget) return nullptr;
  const uint8_t mode = tape_.U8();
  // A load failed this way uses up a byte of tape but none of the frame budget.
  if (mode == 0) return nullptr;
  ++framesMade_;
  const auto serial = static_cast<uint32_t>(framesMade_);
  std::unique_ptr<HostFrame> made;
  if ((mode & kNullEntries) != 0) {
    made = std::make_unique<HostFrame>(0, serial);
    FillHeader(*made, mode, request);
    // With no records behind it the count needs no limit, so any value from the tape stands.
    rec::PutI16(made->Header(), ef::kEntryCount, tape_.I16());
    rec::PutPointer(made->Header(), ef::kEntries, nullptr);
  } else {
    const int16_t claimed = tape_.I16();
    const int records = RecordsFor(claimed);
    recordsMade_ += records;
    made = std::make_unique<HostFrame>(records, serial);
    FillHeader(*made, mode, request);
    // A zero or negative claim goes into the header as it is, with no records; a positive one is
    // cut to the records that exist, so 200 becomes at most 128.
    rec::PutI16(made->Header(), ef::kEntryCount,
                claimed <= 0 ? claimed : static_cast<int16_t>(records));
    rec::PutPointer(made->Header(), ef::kEntries, made->Records());
    // Frame 2 numbers its records from 2000. At 128 records a frame at most, the numbers of two
    // frames cannot meet.
    for (int j = 0; j < records; ++j)
      FillRecord(made->Record(j), serial * 1000 + static_cast<uint32_t>(j));
  }
  made->Seal();
  return made;
}

void FrameMaker::FillHeader(HostFrame& frame, uint8_t mode, const FrameRequest& request) {
  uint8_t* header = frame.Header();
  if ((mode & kHostBytesFromTape) != 0) {
    tape_.Fill(header + ef::kUnused4, 2);
    tape_.Fill(header + ef::kUnused12, 2);
    tape_.Fill(header + ef::kHeaderSize, HostFrame::kTailBytes);
  }
  // A copy, so that tape values can replace all four fields without touching the request.
  FrameRequest fields = request;
  if ((mode & kHeaderFromTape) != 0) {
    fields.slotContext = tape_.U16();
    fields.slot = tape_.U16();
    fields.measure = tape_.U16();
    fields.layer = tape_.U16();
  }
  rec::PutU16(header, ef::kSlotContext, fields.slotContext);
  rec::PutU16(header, ef::kSlot, fields.slot);
  rec::PutU16(header, ef::kMeasure, fields.measure);
  rec::PutU16(header, ef::kLayer, fields.layer);
  rec::PutI16(header, ef::kSaveInhibit, (mode & kSaveInhibit) != 0 ? tape_.I16() : int16_t{0});
}

void FrameMaker::FillRecord(uint8_t* record, uint32_t entryNumber) {
  const uint8_t mode = tape_.U8();
  if ((mode & kRecordRaw) != 0) {
    tape_.Fill(record, er::kSize);
    return;
  }
  rec::PutU32(record, er::kEntryNumber, (mode & kUnnumbered) != 0 ? 0 : entryNumber);
  rec::PutU16(record, er::kDuration, tape_.U16());
  rec::PutU32(record, er::kEntryFlags, tape_.U32());
  rec::PutU16(record, er::kEntryFlags2, tape_.U16());
  // Read as signed: 0xFF is stored as -1 and fills no notes, while 0x7F is stored as 127 and fills
  // 12. The clamp keeps the fill inside the record whatever the count says.
  const auto noteCount = static_cast<int8_t>(tape_.U8());
  rec::PutI16(record, er::kNoteCount, noteCount);
  const int notes = std::clamp<int>(noteCount, 0, hostabi::kMaxNotesPerEntry);
  tape_.Fill(record + er::kNotes, static_cast<size_t>(notes) * nr::kSize);
  if ((mode & kStaleSlots) == 0) {
    rec::Zero(record, er::kNotes + static_cast<size_t>(notes) * nr::kSize,
              static_cast<size_t>(hostabi::kMaxNotesPerEntry - notes) * nr::kSize);
  }
  rec::PutI32(record, er::kMeasurePosition, tape_.I32());
}
