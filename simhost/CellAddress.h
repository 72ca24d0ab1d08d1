// The address of one layer of one measure on one staff.
#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <tuple>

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

// Orders cells layer by layer, then staff by staff, then measure by measure:
// the order in which a command walks them.
struct LayerMajorOrder {
  bool operator()(const CellAddress& a, const CellAddress& b) const noexcept {
    return std::tie(a.layer, a.staff, a.measure) < std::tie(b.layer, b.staff, b.measure);
  }
};

}  // namespace sim
