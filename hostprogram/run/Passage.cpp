/*
 * Converts a passage, held as staff and measure numbers, into a region, a list of staves and a
 * line of text. Staff numbers are not slots, so ToRegion and Staves look both ends up in the
 * document first, and a range follows score order even where the staff numbers do not.
 */
#include "hostprogram/run/Passage.h"

namespace hostprogram {

sim::Region Passage::ToRegion(const sim::Document& document) const {
  return {0,
          static_cast<int16_t>(document.SlotOfStaff(firstStaff, 0)),
          static_cast<int16_t>(firstMeasure),
          startPosition,
          0,
          static_cast<int16_t>(document.SlotOfStaff(lastStaff, 0)),
          static_cast<int16_t>(lastMeasure),
          endPosition};
}

std::vector<uint16_t> Passage::Staves(const sim::Document& document) const {
  const uint16_t first = document.SlotOfStaff(firstStaff, 0);
  const uint16_t last = document.SlotOfStaff(lastStaff, 0);
  std::vector<uint16_t> staves;
  // A first slot of 0 gives an empty list. If slots 1 to 3 hold staves 3, 1 and 2, a passage from
  // staff 3 to staff 1 gives 3, 1.
  for (uint16_t slot = first; slot >= 1 && slot <= last; ++slot) {
    staves.push_back(document.StaffAtSlot(slot, 0));
  }
  return staves;
}

std::string Passage::Describe(const OpenedScore& score) const {
  std::string text = firstStaff == lastStaff ? "staff " + score.StaffLabel(firstStaff)
                                             : "staves " + score.StaffLabel(firstStaff) + " to " +
                                                   score.StaffLabel(lastStaff);
  const std::string first = score.MeasureLabel(firstMeasure);
  text += firstMeasure == lastMeasure
              ? ", measure " + first
              : ", measures " + first + "-" + score.MeasureLabel(lastMeasure);
  if (startPosition != 0) text += ", from position " + std::to_string(startPosition);
  if (endPosition != kMeasureEnd) text += ", to position " + std::to_string(endPosition);
  return text;
}

}  // namespace hostprogram
