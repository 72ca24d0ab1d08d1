/*
 * Finds the tick that fits all divisions of a score, then a unit that also fits the host's
 * durations. TicksPerQuarter comes first; its result, with the lengths measured in it, goes to
 * Choose, which tests each candidate through FromTicks.
 */
#include "hostprogram/musicxml/DurationUnits.h"

#include <numeric>

#include "hostprogram/common/ProgramError.h"
#include "hostprogram/musicxml/XmlNumber.h"

namespace hostprogram {

int64_t DurationUnits::TicksPerQuarter(const ScoreTree& tree) {
  int64_t ticks = 1;
  for (auto found : tree.Root().select_nodes("part/measure/attributes/divisions")) {
    const auto node = found.node();
    const auto divisions = XmlNumber::Whole(node);
    if (!divisions || *divisions < 1) {
      throw ProgramError(tree.Where(node), "divisions '" + std::string(node.text().as_string()) +
                                               "' is not a positive whole number");
    }
    // Bounding the divisions first keeps the product inside lcm below 2^62, so it cannot overflow.
    if (*divisions > kMostPerQuarter || std::lcm(ticks, *divisions) > kMostPerQuarter) {
      throw ProgramError(tree.Where(node),
                         "the divisions of the score have no common multiple small enough "
                         "for the host's durations");
    }
    // Divisions of 4 and then 6 give 12 ticks.
    ticks = std::lcm(ticks, *divisions);
  }
  return ticks;
}

std::optional<DurationUnits> DurationUnits::Choose(int64_t ticksPerQuarter, int64_t lengthsDivisor,
                                                   int64_t longestEntry) {
  // With 480 ticks and a divisor of 120, least is 4 and the candidates are 15360, 480, 1024 and 4.
  // A divisor of 0 makes least 1.
  const int64_t least = ticksPerQuarter / std::gcd(ticksPerQuarter, lengthsDivisor);
  for (const int64_t perQuarter : {std::lcm(ticksPerQuarter, kHostPerQuarter), ticksPerQuarter,
                                   std::lcm(least, kHostPerQuarter), least}) {
    const DurationUnits units(ticksPerQuarter, perQuarter);
    if (perQuarter <= kMostPerQuarter && units.FromTicks(longestEntry, kLongestDuration)) {
      return units;
    }
  }
  return std::nullopt;
}

// ticks * perQuarter / ticksPerQuarter, computed without overflow: every
// length of the file is whole in the unit, so the reduced ticks per quarter
// divides the ticks.
std::optional<int64_t> DurationUnits::FromTicks(int64_t ticks, int64_t most) const {
  const int64_t common = std::gcd(perQuarter_, ticksPerQuarter_);
  const int64_t quotient = ticks / (ticksPerQuarter_ / common);
  const int64_t factor = perQuarter_ / common;
  // Dividing the limit, not multiplying the quotient, keeps the test itself from overflowing.
  if (quotient > most / factor) return std::nullopt;
  return quotient * factor;
}

}  // namespace hostprogram
