// The command that a musicxml_command_fuzzer input runs: its first bytes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "hostprogram/common/PatternCommands.h"
#include "hostprogram/run/OpenedScore.h"
#include "hostprogram/run/Passage.h"

// The header of an input, kSize bytes before the score text (zero bytes
// where the input is shorter), each byte read modulo what it chooses from:
//   0  the command (DIFFERENCES, MERGE, UNISONS: byte % 3); bit 7 set: the
//      score is compressed (.mxl) and written back compressed
//   1  the source staff, 2 its first measure, 3 how many measures more (0-3)
//   4  the first destination staff, 5 how many staves more (0-3)
//   6  bit 7 set: the destination takes the source's measures; else its
//      first measure, with as many measures as the source
//   7  the source's positions, 8 the destination's: the low four bits give
//      the start in sixteenths (256 at 1024 to a quarter), the high four the
//      end in eighths (0: the end of the measure); converted to the
//      document's units as the command line's are
class CommandChoice {
 public:
  static constexpr size_t kSize = 9;

  // data holds size bytes; only the first kSize are read.
  CommandChoice(const uint8_t* data, size_t size);

  hostprogram::PatternCommand Command() const;
  bool Compressed() const { return (bytes_[0] & 0x80) != 0; }
  hostprogram::Passage Source(const hostprogram::OpenedScore& score) const;
  hostprogram::Passage Destination(const hostprogram::OpenedScore& score) const;

 private:
  static void SetPositions(hostprogram::Passage& passage, uint8_t byte,
                           const hostprogram::OpenedScore& score);
  static uint16_t StaffCount(const hostprogram::OpenedScore& score);

  uint8_t bytes_[kSize] = {};
};
