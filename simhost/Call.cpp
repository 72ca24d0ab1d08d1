/*
 * Finds a logged call's argument by name and prints the call as one line, arguments in hexadecimal
 * and the result in decimal.
 */
#include "simhost/Call.h"

#include <cstdio>
#include <stdexcept>

namespace sim {

int64_t Call::Arg(std::string_view name) const {
  for (const auto& [key, value] : args) {
    if (key == name) return value;
  }
  throw std::out_of_range(function + " has no argument " + std::string(name));
}

std::string Call::ToString() const {
  std::string text = function + "(";
  for (size_t i = 0; i < args.size(); ++i) {
    char value[32];
    // The cast makes a negative argument print as its 64-bit pattern, so -1 gives
    // 0xFFFFFFFFFFFFFFFF.
    std::snprintf(value, sizeof value, "0x%llX", static_cast<unsigned long long>(args[i].second));
    text += (i == 0 ? "" : ", ") + args[i].first + "=" + value;
  }
  return text + ") = " + std::to_string(result);
}

}  // namespace sim
