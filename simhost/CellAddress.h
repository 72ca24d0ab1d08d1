// The address of one layer of one measure on one staff.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <string>

namespace sim {

// Where a frame's entries live in the document: staff number (not slot),
// measure and layer index.
struct CellAddress {
  uint16_t staff = 0;
  uint16_t measure = 0;
  uint16_t layer = 0;

  auto operator<=>(const CellAddress&) const = default;

  std::string ToString() const {
    return "staff " + std::to_string(staff) + " measure " + std::to_string(measure) + " layer " +
           std::to_string(layer);
  }
};

// For unordered containers of cells: the three numbers side by side.
struct CellAddressHash {
  size_t operator()(const CellAddress& cell) const noexcept {
    return (static_cast<size_t>(cell.staff) << 32) | (static_cast<size_t>(cell.measure) << 16) |
           cell.layer;
  }
};

}  // namespace sim
