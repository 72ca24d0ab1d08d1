// One entry that the reader handed to the document, with the notes of the
// file it stands for.
#pragma once

#include <pugixml.hpp>
#include <vector>

#include "simhost/CellAddress.h"
#include "simhost/Entry.h"

namespace hostprogram {

// A chord or rest of the file as a document entry. The entry's notes carry
// ids 1, 2, ... in the order of the <note> elements, the first of which is
// the chord's head (the one without <chord/>), or the rest.
struct ChordRecord {
  sim::CellAddress cell;
  sim::Entry entry;
  std::vector<pugi::xml_node> notes;
};

}  // namespace hostprogram
