/*
 * Turns the fixed header of an input into arguments for one pattern command. Command reads its
 * byte alone, while Source and Destination reduce theirs modulo the sizes of an opened score, so
 * they can run only once that score is loaded. Destination calls Source again to copy its length,
 * and both finish in SetPositions.
 */
#include "fuzz/CommandChoice.h"

#include <algorithm>

using hostprogram::OpenedScore;
using hostprogram::Passage;
using hostprogram::PatternCommand;

CommandChoice::CommandChoice(const uint8_t* data, size_t size) {
  // Bytes past a short input keep the zeros of their initializer.
  std::copy(data, data + std::min(size, kSize), bytes_);
}

PatternCommand CommandChoice::Command() const {
  constexpr PatternCommand kCommands[] = {PatternCommand::Differences, PatternCommand::Merge,
                                          PatternCommand::Unisons};
  // The mask drops the compression bit: 0x81 gives 1 % 3, MERGE on a compressed score.
  return kCommands[(bytes_[0] & 0x7F) % 3];
}

Passage CommandChoice::Source(const OpenedScore& score) const {
  // The score needs at least one staff and one measure, or the modulo divides by zero.
  Passage source;
  source.firstStaff = source.lastStaff = static_cast<uint16_t>(bytes_[1] % StaffCount(score) + 1);
  source.firstMeasure = static_cast<uint16_t>(bytes_[2] % score.MeasureCount() + 1);
  source.lastMeasure = std::min<uint16_t>(
      static_cast<uint16_t>(source.firstMeasure + bytes_[3] % 4), score.MeasureCount());
  SetPositions(source, bytes_[7], score);
  return source;
}

Passage CommandChoice::Destination(const OpenedScore& score) const {
  const Passage source = Source(score);
  const uint16_t staves = StaffCount(score);
  Passage destination;
  destination.firstStaff = static_cast<uint16_t>(bytes_[4] % staves + 1);
  destination.lastStaff =
      std::min<uint16_t>(static_cast<uint16_t>(destination.firstStaff + bytes_[5] % 4), staves);
  if ((bytes_[6] & 0x80) != 0) {
    destination.firstMeasure = source.firstMeasure;
  } else {
    destination.firstMeasure = static_cast<uint16_t>(bytes_[6] % score.MeasureCount() + 1);
  }
  // The source's length is already cut to the score: source 2-4 and first measure 4 of 5 give 6,
  // cut to 5.
  destination.lastMeasure = std::min<uint16_t>(
      static_cast<uint16_t>(destination.firstMeasure + source.lastMeasure - source.firstMeasure),
      score.MeasureCount());
  SetPositions(destination, bytes_[8], score);
  return destination;
}

// 0x23 gives start 768 and end 1024 before conversion.
void CommandChoice::SetPositions(Passage& passage, uint8_t byte, const OpenedScore& score) {
  passage.startPosition = score.DocumentPosition((byte & 0x0F) * 256);
  const int end = byte >> 4;
  passage.endPosition = end == 0 ? Passage::kMeasureEnd : score.DocumentPosition(end * 512);
}

uint16_t CommandChoice::StaffCount(const OpenedScore& score) {
  return static_cast<uint16_t>(score.Staves().size());
}
