// Makes the frames that the hostile host hands out, each from the next
// description on the frames tape: whether the load fails, header fields that
// echo the request or disagree with it, a save-inhibit word, a null entries
// address, any entry count (with real room for the records it claims, within
// the input's budgets), and records either byte for byte from the tape or
// field by field.
#pragma once

#include <cstdint>
#include <memory>

#include "fuzz/FuzzTape.h"
#include "fuzz/HostFrame.h"

// What the module asked FX_LoadTGF for.
struct FrameRequest {
  uint16_t slotContext = 0;
  uint16_t slot = 0;
  uint16_t measure = 0;
  uint16_t layer = 0;
};

class FrameMaker {
 public:
  static constexpr int kFrameBudget = 64;
  static constexpr int kRecordBudget = 1024;
  static constexpr int kRecordsPerFrame = 128;

  // tape is owned by the caller and outlives the maker.
  explicit FrameMaker(FuzzTape& tape) : tape_(tape) {}

  // The next frame, or null for a failed load (also once the tape or the
  // budgets are used up).
  std::unique_ptr<HostFrame> Make(const FrameRequest& request);

 private:
  void FillHeader(HostFrame& frame, uint8_t mode, const FrameRequest& request);
  void FillRecord(uint8_t* record, uint32_t entryNumber);
  int RecordsFor(int16_t claimed);

  FuzzTape& tape_;
  int framesMade_ = 0;
  int recordsMade_ = 0;
};
