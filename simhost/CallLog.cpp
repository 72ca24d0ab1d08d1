#include "simhost/CallLog.h"

#include <algorithm>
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
    std::snprintf(value, sizeof value, "0x%llX", static_cast<unsigned long long>(args[i].second));
    text += (i == 0 ? "" : ", ") + args[i].first + "=" + value;
  }
  return text + ") = " + std::to_string(result);
}

void CallLog::Add(Call call) {
  if (calls_.size() < kMaxCalls) {
    calls_.push_back(std::move(call));
  } else {
    ++dropped_;
  }
}

void CallLog::Clear() {
  calls_.clear();
  dropped_ = 0;
}

std::vector<Call> CallLog::Of(std::string_view function) const {
  std::vector<Call> found;
  std::copy_if(calls_.begin(), calls_.end(), std::back_inserter(found),
               [&](const Call& call) { return call.function == function; });
  return found;
}

size_t CallLog::Count(std::string_view function) const {
  return static_cast<size_t>(std::count_if(
      calls_.begin(), calls_.end(), [&](const Call& call) { return call.function == function; }));
}

}  // namespace sim
