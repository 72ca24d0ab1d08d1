// The cells of a document that hold entries, staff by staff and each
// staff's in measure and layer order, found in one walk over the document,
// so that going through a staff's cells costs no lookups. The entries stay
// the document's and must not change while the index is used.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "simhost/CellAddress.h"
#include "simhost/Document.h"

namespace hostprogram {

// An index of a document's cells by staff.
class CellsByStaff {
 public:
  struct Cell {
    sim::CellAddress address;
    const std::vector<sim::Entry>* entries = nullptr;
  };

  explicit CellsByStaff(const sim::Document& document);

  // The cells of staff, empty for a staff without entries.
  const std::vector<Cell>& Of(uint16_t staff) const;

 private:
  std::unordered_map<uint16_t, std::vector<Cell>> staves_;
};

}  // namespace hostprogram
