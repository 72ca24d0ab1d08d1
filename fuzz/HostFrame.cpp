/*
 * Lays out one block as guard, header and tail, guard, records, guard, and judges the module's
 * writes by comparing it with the copy Seal takes. The content checks read that copy, so Seal has
 * to come before them. Release turns the block into a poisoned pattern, after which only
 * CheckPoison may look at it.
 */
#include "fuzz/HostFrame.h"

#include <sanitizer/asan_interface.h>

#include <cstring>
#include <string>
#include <vector>

#include "fuzz/Violation.h"
#include "host/HostAbi.h"
#include "simhost/Canary.h"
#include "simhost/SaveCheck.h"

namespace {

namespace ef = hostabi::entry_frame;
namespace er = hostabi::entry_record;

constexpr uint8_t kPoison = 0xDD;

void RequireNone(const std::vector<std::string>& problems) {
  if (!problems.empty()) Violation(problems.front().c_str());
}

}  // namespace

HostFrame::HostFrame(int records, uint32_t seed)
    : records_(records < 0 ? 0 : records), block_(new uint8_t[Size()]) {
  sim::Canary::Fill(block_.get(), 0, Size(), seed);
}

// Gives the memory back to the allocator unpoisoned.
HostFrame::~HostFrame() { SetPoisoned(false); }

size_t HostFrame::RecordsAt() const {
  return kHeaderAt + ef::kHeaderSize + kTailBytes + kGuardBytes;
}

size_t HostFrame::Size() const {
  return RecordsAt() + static_cast<size_t>(records_) * er::kSize + kGuardBytes;
}

sim::FrameLayout HostFrame::Layout() const {
  return {kHeaderAt, RecordsAt(), static_cast<size_t>(records_), Size()};
}

uint8_t* HostFrame::Record(int j) { return Records() + static_cast<size_t>(j) * er::kSize; }

void HostFrame::Seal() {
  original_.reset(new uint8_t[Size()]);
  std::memcpy(original_.get(), block_.get(), Size());
}

// The released test comes first, because comparing a poisoned block would itself trap.
void HostFrame::CheckIntact() const {
  Require(!released_, "module used a frame after freeing it");
  RequireNone(sim::SaveCheck(block_.get(), original_.get(), Layout()).HostBytesChanged());
}

void HostFrame::CheckSave(sim::NormalForm::NoteBitRule rule) const {
  RequireNone(sim::SaveCheck(block_.get(), original_.get(), Layout()).Problems(rule));
}

// Reads the sealed copy, so changes made by the module do not count.
bool HostFrame::HasOddNoteBits() const {
  for (int j = 0; j < records_; ++j) {
    const uint8_t* record = original_.get() + RecordsAt() + static_cast<size_t>(j) * er::kSize;
    if (sim::NormalForm::HasOddNoteBit(record)) return true;
  }
  return false;
}

// The order matters: filling after poisoning would trap, and SetPoisoned does nothing until
// released_ is set.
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

// The offset within the record must fall in the note area and be a whole number of note slots from
// its start; a pointer into the middle of a slot is refused.
bool HostFrame::HoldsNoteRecord(const void* p) const {
  const auto* byte = static_cast<const uint8_t*>(p);
  const uint8_t* first = At(RecordsAt());
  if (byte < first || byte >= first + static_cast<size_t>(records_) * er::kSize) return false;
  const size_t inRecord = static_cast<size_t>(byte - first) % er::kSize;
  return inRecord >= er::kNotes && inRecord < er::kMeasurePosition &&
         (inRecord - er::kNotes) % hostabi::note_record::kSize == 0;
}
