// A pitched note of the file and where it lies in its measure.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <pugixml.hpp>
#include <utility>
#include <vector>

#include "hostprogram/model/AccidentalRule.h"
#include "simhost/PitchSpelling.h"

namespace hostprogram {

// A pitched note of the file as the reading rule of its measure and staff
// sees it (AccidentalRule): grace notes count before the note they lead to,
// in their order.
struct PlacedNote {
  int32_t position = 0;  // document units from the measure's start
  int graceOrder = AccidentalRule::kMainNote;
  sim::PitchSpelling::Written pitch;  // as written
  std::optional<int> sign;            // the alteration its accidental shows
  bool tiedOver = false;
  pugi::xml_node note;
};

// The placed notes of each document staff and measure, in file order.
using PlacedNotes = std::map<std::pair<uint16_t, uint16_t>, std::vector<PlacedNote>>;

}  // namespace hostprogram
