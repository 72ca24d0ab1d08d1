// One entry that the reader handed to the document, with the notes of the
// file it stands for.
#pragma once

#include <cstdint>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "simhost/CellAddress.h"
#include "simhost/Entry.h"

namespace hostprogram {

// A chord or rest of the file as a document entry. The entry's notes carry
// ids 1, 2, ... in the order of the <note> elements, the first of which is
// the chord's head (the one without <chord/>), or the rest.
struct ChordRecord {
  // Where the chord stands in its measure as the file counts time: the
  // part's divisions to a quarter note there, the chord's start in them, and
  // the meter in effect (its <beats> text and <beat-type>).
  struct Time {
    int64_t divisions = 1;
    int64_t offset = 0;
    std::string beats = "4";
    int beatType = 4;
  };

  sim::CellAddress cell;
  sim::Entry entry;
  std::vector<pugi::xml_node> notes;
  Time time;
};

}  // namespace hostprogram
