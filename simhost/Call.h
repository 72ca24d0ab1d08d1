// One host function call as the call log keeps it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sim {

// One host function call: the function's name, its arguments by name (for
// entity data: tag, first, second, third, size, version) and its result.
struct Call {
  std::string function;
  std::vector<std::pair<std::string, int64_t>> args;
  int64_t result = 0;

  // The named argument; throws std::out_of_range when the call has none.
  int64_t Arg(std::string_view name) const;
  std::string ToString() const;
};

}  // namespace sim
