// Fuzz target: NormalizeEntryFrame on a frame of arbitrary bytes (with real
// room for the records its header claims), then checks that every entry is in
// the normal form of the host's frame rules (simhost/NormalForm.h), that only
// the note count, the note slots and the placeholder bit changed, that
// pitches, host note flags and unique ids survived, and that a second pass
// changes nothing but a placeholder's id.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz/FuzzTape.h"
#include "fuzz/HostFrame.h"
#include "fuzz/Violation.h"
#include "host/EntryFrameOps.h"
#include "host/HostAbi.h"
#include "host/RecordBytes.h"
#include "simhost/NormalForm.h"

namespace {

namespace ef = hostabi::entry_frame;
namespace er = hostabi::entry_record;
namespace nr = hostabi::note_record;

constexpr int kMaxRecords = 512;

const uint8_t* Note(const uint8_t* entry, int k) {
  return entry + er::kNotes + static_cast<size_t>(k) * nr::kSize;
}

bool IdUnique(const uint8_t* entry, int count, int k) {
  const int16_t id = rec::I16(Note(entry, k), nr::kNoteId);
  if (id == 0) return false;
  for (int j = 0; j < count; ++j) {
    if (j != k && rec::I16(Note(entry, j), nr::kNoteId) == id) return false;
  }
  return true;
}

void CheckNotesKept(const uint8_t* was, const uint8_t* now, int count) {
  Require(rec::I16(now, er::kNoteCount) == count, "note count changed for an entry with notes");
  Require(rec::U32(now, er::kEntryFlags) == rec::U32(was, er::kEntryFlags),
          "entry flags changed for an entry with notes");
  for (int k = 0; k < count; ++k) {
    const uint8_t* a = Note(was, k);
    const uint8_t* b = Note(now, k);
    Require(std::memcmp(a, b, nr::kNoteId) == 0, "normalising changed a pitch");
    Require(
        ((rec::U32(a, nr::kNoteFlags) ^ rec::U32(b, nr::kNoteFlags)) & ~hostabi::kNoteIdCopy) == 0,
        "normalising changed note flags other than the id copy");
    if (IdUnique(was, count, k)) {
      Require(rec::I16(a, nr::kNoteId) == rec::I16(b, nr::kNoteId),
              "normalising renumbered a unique id");
    }
  }
}

void CheckEntry(const uint8_t* was, const uint8_t* now) {
  Require(std::memcmp(was, now, er::kEntryFlags) == 0 &&
              std::memcmp(was + er::kEntryFlags2, now + er::kEntryFlags2, 2) == 0 &&
              std::memcmp(was + er::kMeasurePosition, now + er::kMeasurePosition,
                          er::kSize - er::kMeasurePosition) == 0,
          "normalising changed fields outside the notes");
  sim::FrameProblems problems;
  sim::NormalForm::Check(now, was, problems);
  if (!problems.Empty()) Violation(problems.Texts().front().c_str());
  const int count = std::clamp<int>(rec::I16(was, er::kNoteCount), 0, hostabi::kMaxNotesPerEntry);
  if (count > 0) {
    CheckNotesKept(was, now, count);
    return;
  }
  Require(rec::U32(now, er::kEntryFlags) ==
              (rec::U32(was, er::kEntryFlags) | hostabi::kEntryPlaceholder),
          "entry without notes not marked as placeholder");
  Require(sim::NormalForm::IsPlaceholder(now),
          "entry without notes not given the placeholder note");
}

// A second pass changes nothing, except that a placeholder note gets id 1.
void CheckSecondPass(const uint8_t* first, const uint8_t* second) {
  if (!sim::NormalForm::IsPlaceholder(first)) {
    Require(std::memcmp(first, second, er::kSize) == 0,
            "a second normalising pass changed an entry");
    return;
  }
  Require(rec::I16(Note(second, 0), nr::kNoteId) == 1 &&
              rec::U32(Note(second, 0), nr::kNoteFlags) ==
                  (hostabi::kNoteInUse | hostabi::EncodeNoteIdCopy(1)),
          "a second pass did not number the placeholder note 1");
}

// The records the header claims, no more than the input fills (records past
// the input would all be zero) and the target's cap.
int RecordsClaimed(FuzzTape& tape, uint8_t* header) {
  tape.Fill(header, ef::kHeaderSize);
  const int16_t count = rec::I16(header, ef::kEntryCount);
  const auto filled = static_cast<int>((tape.Remaining() + er::kSize - 1) / er::kSize);
  return count <= 0 ? 0 : std::min({static_cast<int>(count), kMaxRecords, std::max(filled, 1)});
}

}  // namespace

// data: libFuzzer's input, owned by libFuzzer and read during the call.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzTape tape(data, size);
  uint8_t header[ef::kHeaderSize];
  const int records = RecordsClaimed(tape, header);
  const bool nullEntries = (header[ef::kEntries] & 1) != 0;
  HostFrame frame(nullEntries ? 0 : records, static_cast<uint32_t>(size));
  std::memcpy(frame.Header(), header, ef::kHeaderSize);
  if (records > 0) rec::PutI16(frame.Header(), ef::kEntryCount, static_cast<int16_t>(records));
  rec::PutPointer(frame.Header(), ef::kEntries, nullEntries ? nullptr : frame.Records());
  tape.Fill(frame.Records(), static_cast<size_t>(frame.RecordCount()) * er::kSize);
  frame.Seal();
  const std::vector<uint8_t> before(frame.Records(),
                                    frame.Records() + frame.RecordCount() * er::kSize);

  host::NormalizeEntryFrame(frame.Header());
  frame.CheckIntact();
  const std::vector<uint8_t> first(frame.Records(),
                                   frame.Records() + frame.RecordCount() * er::kSize);
  for (int j = 0; j < frame.RecordCount(); ++j) CheckEntry(&before[j * er::kSize], frame.Record(j));

  host::NormalizeEntryFrame(frame.Header());
  for (int j = 0; j < frame.RecordCount(); ++j)
    CheckSecondPass(&first[j * er::kSize], frame.Record(j));
  return 0;
}
