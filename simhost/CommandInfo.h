// What a module says about one of its commands, as a host program reads it
// from the two command records and the menu state.
#pragma once

#include <cstdint>
#include <string>

namespace sim {

// One command: the 8-bit record's texts and flags, the UTF-16 record's (when
// the module filled one) and the menu state.
struct CommandInfo {
  int16_t index = 0;
  std::string name;
  std::string description;
  std::string menuPath;
  uint32_t flags = 0;
  bool hasUtf16 = false;
  std::string nameUtf16;
  std::string descriptionUtf16;
  std::string menuPathUtf16;
  uint32_t flagsUtf16 = 0;
  int32_t menuStatus = 0;
};

}  // namespace sim
