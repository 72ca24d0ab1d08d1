// A pitched note of the file and where it lies in its measure.
#pragma once

#include <cstdint>
#include <map>
#include <pugixml.hpp>
#include <utility>
#include <vector>

#include "simhost/PitchSpelling.h"

namespace hostprogram {

// A note whose written pitch holds for the notes after it in its measure
// and staff: every pitched note of the file but cue notes and notes that
// end a tie (whose sign, if any, the tie's first note set). Grace notes
// count, placed before the note that they lead to.
struct PlacedNote {
  int32_t position = 0;  // document units from the measure's start
  bool grace = false;
  sim::PitchSpelling::Written pitch;  // as written
  pugi::xml_node note;
};

// The placed notes of each document staff and measure, in file order.
using PlacedNotes = std::map<std::pair<uint16_t, uint16_t>, std::vector<PlacedNote>>;

}  // namespace hostprogram
