// The record of every host function call the module made, with its
// arguments and result, for tests to assert what the module asked for.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "simhost/Call.h"

namespace sim {

// The calls in order. Only the first kMaxCalls are kept, so that a module
// caught in an endless loop of host calls cannot exhaust memory; the rest are
// counted. Recording can be turned off (a host program that times commands
// does, as a notation program keeps no such log): then nothing is kept or
// counted, and the host's functions do not even put their calls together.
class CallLog {
 public:
  static constexpr size_t kMaxCalls = 200000;

  void Add(Call call);
  // Adds the call that make() gives; make runs only when the call is kept.
  template <typename MakeCall>
  void AddMade(MakeCall make) {
    if (!recording_) return;
    if (calls_.size() < kMaxCalls) {
      calls_.push_back(make());
    } else {
      ++dropped_;
    }
  }
  void SetRecording(bool on) { recording_ = on; }
  bool Recording() const { return recording_; }
  size_t Dropped() const { return dropped_; }
  const std::vector<Call>& Calls() const { return calls_; }
  std::vector<Call> Of(std::string_view function) const;
  size_t Count(std::string_view function) const;
  void Clear();

 private:
  std::vector<Call> calls_;
  size_t dropped_ = 0;
  bool recording_ = true;
};

}  // namespace sim
