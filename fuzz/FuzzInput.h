// A fuzz input cut into independent tapes at a four-byte separator: one for
// the sequence of entry point calls and one for each kind of host answer.
// Keeping the answers apart means that a change to one kind (an extra frame,
// a different staff mapping) does not shift every later answer of the others.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzTape.h"

class FuzzInput {
 public:
  enum Tape {
    kActions,     // host functions present, version word, entry point calls
    kFrames,      // one description per FX_LoadTGF call
    kMappings,    // one answer per FX_SlotToInst / FX_InstToSlot call
    kEntityData,  // one answer per FX_LoadEData call
    kAnswers,     // layers shown, layer count, MIDI keys, save status, selection
    kTapeCount
  };

  static constexpr uint8_t kSeparator[4] = {0xFE, 0xED, 0xFA, 0xCE};

  // data is owned by the caller and outlives the input.
  FuzzInput(const uint8_t* data, size_t size);

  FuzzTape& Get(Tape tape) { return tapes_[tape]; }

 private:
  std::array<FuzzTape, kTapeCount> tapes_;
};
