// One entry frame as the hostile host hands it out: the 24-byte header, a
// host-private tail and the entry records, each area fenced by guard bytes,
// with a copy of every byte as it was handed out. Every byte starts as a
// canary value of the host's frame rules (simhost/Canary.h); against the copy
// the rules' save check finds any write outside the fields the module may
// change. A released frame is filled with a poison pattern and kept (poisoned
// for AddressSanitizer too), so that a later read traps and a later write
// shows in the pattern.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "simhost/FrameLayout.h"
#include "simhost/NormalForm.h"

class HostFrame {
 public:
  static constexpr size_t kTailBytes = 24;

  // Room for records entry records (0 for none), every byte a canary value
  // drawn from seed.
  HostFrame(int records, uint32_t seed);
  HostFrame(const HostFrame&) = delete;
  HostFrame& operator=(const HostFrame&) = delete;
  ~HostFrame();

  // The frame as the module sees it: the header, followed by the tail.
  uint8_t* Header() { return At(kHeaderAt); }
  uint8_t* Records() { return At(RecordsAt()); }
  uint8_t* Record(int j);
  int RecordCount() const { return records_; }
  // Keeps the copy; the frame is then handed out.
  void Seal();

  // Aborts unless every byte outside the module's fields is as handed out.
  void CheckIntact() const;
  // Aborts unless the frame may be saved: intact, not save-inhibited, and
  // every record in normal form (its note bit in step with its notes only
  // under NoteBitRule::Checked).
  void CheckSave(sim::NormalForm::NoteBitRule rule) const;
  // Whether some record was handed out with a note bit at odds with its notes.
  bool HasOddNoteBits() const;
  // Poisons the frame; from now on the module must not touch it.
  void Release();
  bool Released() const { return released_; }
  // Aborts unless the poison pattern is whole.
  void CheckPoison() const;
  // Whether p is the start of a note slot of one of the records.
  bool HoldsNoteRecord(const void* p) const;

 private:
  static constexpr size_t kGuardBytes = 16;
  static constexpr size_t kHeaderAt = kGuardBytes;

  size_t RecordsAt() const;
  size_t Size() const;
  sim::FrameLayout Layout() const;
  uint8_t* At(size_t offset) { return block_.get() + offset; }
  const uint8_t* At(size_t offset) const { return block_.get() + offset; }
  void SetPoisoned(bool poisoned) const;

  int records_;
  std::unique_ptr<uint8_t[]> block_;
  std::unique_ptr<uint8_t[]> original_;
  bool released_ = false;
};
