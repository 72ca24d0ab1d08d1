// One alert the module showed through the host's message box.
#pragma once

#include <cstdint>
#include <string>

namespace sim {

// One alert: its owner window, texts in UTF-8 and box type.
struct Alert {
  void* owner = nullptr;
  std::string text;
  std::string title;
  uint32_t type = 0;
};

}  // namespace sim
