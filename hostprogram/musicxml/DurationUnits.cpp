#include "hostprogram/musicxml/DurationUnits.h"

#include <numeric>

#include "hostprogram/ProgramError.h"

namespace hostprogram {

namespace {

constexpr int64_t kLargestPerQuarter = 0x3FFF;

}  // namespace

DurationUnits::DurationUnits(const ScoreTree& tree) {
  for (auto found : tree.Root().select_nodes("part/measure/attributes/divisions")) {
    const auto node = found.node();
    const double value = node.text().as_double(0);
    const auto divisions = static_cast<int64_t>(value);
    if (value != static_cast<double>(divisions) || divisions < 1) {
      throw ProgramError(tree.Where(node), "divisions '" + std::string(node.text().as_string()) +
                                               "' is not a positive whole number");
    }
    perQuarter_ = std::lcm(perQuarter_, divisions);
    if (perQuarter_ > kLargestPerQuarter) {
      throw ProgramError(tree.Where(node),
                         "the divisions of the score have no common multiple small enough "
                         "for the host's durations");
    }
  }
  const int64_t withHost = std::lcm(perQuarter_, kHostPerQuarter);
  if (withHost <= kLargestPerQuarter) perQuarter_ = withHost;
}

}  // namespace hostprogram
