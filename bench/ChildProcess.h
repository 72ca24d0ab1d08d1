// Runs a piece of work in a child process forked from this one. The child
// starts from this process's memory exactly as it stands, so that every run
// handed to a child finds the same heap however many runs came before it,
// and whatever the work allocates, frees or leaves scattered goes with the
// child instead of shaping the next run.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// The bytes that work returned in the child, or nothing when the child could
// not be started, died or handed back no result. work runs only in the child
// (this process's memory is not changed by it) and must not wait for this
// process.
std::optional<std::vector<uint8_t>> RunInChild(const std::function<std::vector<uint8_t>()>& work);
