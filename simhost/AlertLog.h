// The alerts the module showed through the host's message box.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "simhost/Alert.h"

namespace sim {

// The alerts in order, with an optional listener (the host program prints
// each alert as it comes).
class AlertLog {
 public:
  using Listener = std::function<void(const Alert&)>;

  // text and title are zero-terminated UTF-16 owned by the caller; null
  // reads as empty.
  void Add(void* owner, const char16_t* text, const char16_t* title, uint32_t type);
  const std::vector<Alert>& Alerts() const { return alerts_; }
  void SetListener(Listener listener) { listener_ = std::move(listener); }
  void Clear() { alerts_.clear(); }

  static std::string ToUtf8(const char16_t* text);

 private:
  std::vector<Alert> alerts_;
  Listener listener_;
};

}  // namespace sim
