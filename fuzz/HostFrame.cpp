#include "fuzz/HostFrame.h"

#include <sanitizer/asan_interface.h>

#include <cstring>

#include "fuzz/NormalForm.h"
#include "fuzz/Violation.h"
#include "host/HostAbi.h"
#include "host/RecordBytes.h"

namespace {

namespace ef = hostabi::entry_frame;
namespace er = hostabi::entry_record;

constexpr uint8_t kPoison = 0xDD;
// Bits of the entry flag words that the module may change.
constexpr uint32_t kEntryFlagsWritable =
    hostabi::kEntryIsNote | hostabi::kEntryNoteOnlyBits | hostabi::kEntryPlaceholder;
constexpr uint16_t kEntryFlags2Writable = hostabi::kEntryLegacyEdited;

}  // namespace

HostFrame::HostFrame(int records)
    : records_(records < 0 ? 0 : records), block_(new uint8_t[Size()]()) {}

HostFrame::~HostFrame() { SetPoisoned(false); }

size_t HostFrame::RecordsAt() const {
  return kHeaderAt + ef::kHeaderSize + kTailBytes + kGuardBytes;
}

size_t HostFrame::Size() const {
  return RecordsAt() + static_cast<size_t>(records_) * er::kSize + kGuardBytes;
}

uint8_t* HostFrame::Record(int j) { return Records() + static_cast<size_t>(j) * er::kSize; }

void HostFrame::FillGuard(size_t offset) {
  for (size_t i = 0; i < kGuardBytes; ++i) block_[offset + i] = static_cast<uint8_t>(0xA5 ^ i);
}

void HostFrame::Seal() {
  FillGuard(0);
  FillGuard(RecordsAt() - kGuardBytes);
  FillGuard(Size() - kGuardBytes);
  original_.reset(new uint8_t[Size()]);
  std::memcpy(original_.get(), block_.get(), Size());
}

void HostFrame::CheckRecordIntact(int j) const {
  const size_t at = RecordsAt() + static_cast<size_t>(j) * er::kSize;
  const uint8_t* now = At(at);
  const uint8_t* was = original_.get() + at;
  Require(std::memcmp(now, was, er::kEntryFlags) == 0,
          "module wrote entry number, duration or unused bytes 6-7");
  Require(((rec::U32(now, er::kEntryFlags) ^ rec::U32(was, er::kEntryFlags)) &
           ~kEntryFlagsWritable) == 0,
          "module changed entry flag bits that are the host's");
  Require(((rec::U16(now, er::kEntryFlags2) ^ rec::U16(was, er::kEntryFlags2)) &
           ~kEntryFlags2Writable) == 0,
          "module changed second-word entry flag bits that are the host's");
  Require(std::memcmp(now + er::kMeasurePosition, was + er::kMeasurePosition,
                      er::kSize - er::kMeasurePosition) == 0,
          "module wrote measure position or unused bytes 140-145");
}

void HostFrame::CheckIntact() const {
  Require(!released_, "module used a frame after freeing it");
  Require(std::memcmp(block_.get(), original_.get(), RecordsAt()) == 0,
          "module wrote into the frame header, its host-private tail or a guard");
  for (int j = 0; j < records_; ++j) CheckRecordIntact(j);
  const size_t end = Size() - kGuardBytes;
  Require(std::memcmp(At(end), original_.get() + end, kGuardBytes) == 0,
          "module wrote past the last entry record");
}

void HostFrame::CheckNormalForm() const {
  const int16_t count = rec::I16(At(kHeaderAt), ef::kEntryCount);
  if (rec::Pointer(At(kHeaderAt), ef::kEntries) == nullptr) return;
  for (int j = 0; j < count && j < records_; ++j) {
    const char* problem =
        NormalForm::ProblemOf(At(RecordsAt() + static_cast<size_t>(j) * er::kSize));
    if (problem != nullptr) Violation(problem);
  }
}

void HostFrame::Release() {
  std::memset(block_.get(), kPoison, Size());
  released_ = true;
  SetPoisoned(true);
}

void HostFrame::CheckPoison() const {
  SetPoisoned(false);
  for (size_t i = 0; i < Size(); ++i)
    Require(block_[i] == kPoison, "module wrote into a freed frame");
  SetPoisoned(true);
}

void HostFrame::SetPoisoned(bool poisoned) const {
  if (!released_) return;
  if (poisoned) {
    ASAN_POISON_MEMORY_REGION(block_.get(), Size());
  } else {
    ASAN_UNPOISON_MEMORY_REGION(block_.get(), Size());
  }
}

bool HostFrame::HoldsNoteRecord(const void* p) const {
  const auto* byte = static_cast<const uint8_t*>(p);
  const uint8_t* first = At(RecordsAt());
  if (byte < first || byte >= first + static_cast<size_t>(records_) * er::kSize) return false;
  const size_t inRecord = static_cast<size_t>(byte - first) % er::kSize;
  return inRecord >= er::kNotes && inRecord < er::kMeasurePosition &&
         (inRecord - er::kNotes) % hostabi::note_record::kSize == 0;
}
