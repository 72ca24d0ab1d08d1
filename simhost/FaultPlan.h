// Failures a test plans for the simulated host's frame calls: a load or a
// save that returns failure although the document would allow it.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "simhost/CellAddress.h"

namespace sim {

// The planned failures, each matched against every load or save in turn.
class FaultPlan {
 public:
  // Which calls fail: those of one cell (any cell when none), with one load
  // flag (any when none); nth counts the matching calls from 1, and 0 means
  // every matching call.
  struct Fault {
    std::optional<CellAddress> cell;
    std::optional<uint16_t> loadFlag;
    int nth = 0;
  };

  void FailLoad(Fault fault) { loads_.push_back({fault, 0}); }
  void FailSave(Fault fault) { saves_.push_back({fault, 0}); }

  // Counts the call against every planned fault; true when one says it fails.
  bool LoadFails(CellAddress cell, uint16_t loadFlag);
  bool SaveFails(CellAddress cell);

  void Clear();

 private:
  struct Planned {
    Fault fault;
    int seen;
  };

  static bool Hits(std::vector<Planned>& planned, CellAddress cell,
                   std::optional<uint16_t> loadFlag);

  std::vector<Planned> loads_;
  std::vector<Planned> saves_;
};

}  // namespace sim
