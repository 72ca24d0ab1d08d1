/*
 * Stores host calls and finds them by function name; Of and Count see only the kept calls, not the
 * dropped ones.
 */
#include "simhost/CallLog.h"

#include <algorithm>
#include <iterator>

namespace sim {

void CallLog::Add(Call call) {
  // The lambda runs only if the call is kept, so otherwise nothing is moved.
  AddMade([&] { return std::move(call); });
}

void CallLog::Clear() {
  // Recording stays on or off as it was.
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
