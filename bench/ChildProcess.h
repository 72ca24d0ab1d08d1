// Runs a piece of work in a child process forked from this one. The child
// starts from this process's memory exactly as it stands, so that every run
// handed to a child finds the same heap however many runs came before it,
// and whatever the work allocates, frees or leaves scattered goes with the
// child instead of shaping the next run.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <type_traits>
#include <vector>

// The bytes that work returned in the child, or nothing when the child could
// not be started, died or handed back no result. work runs only in the child
// (this process's memory is not changed by it) and must not wait for this
// process.
std::optional<std::vector<uint8_t>> RunInChild(const std::function<std::vector<uint8_t>()>& work);

// Values laid end to end as bytes, to cross from a child to this process.
template <typename Value>
void Append(std::vector<uint8_t>& bytes, const Value& value) {
  static_assert(std::is_trivially_copyable_v<Value>);
  const auto* start = reinterpret_cast<const uint8_t*>(&value);
  bytes.insert(bytes.end(), start, start + sizeof value);
}

// The next value from bytes at offset at, which moves past it; false when
// the bytes end first.
template <typename Value>
bool Take(const std::vector<uint8_t>& bytes, size_t& at, Value& value) {
  static_assert(std::is_trivially_copyable_v<Value>);
  if (bytes.size() - at < sizeof value) return false;
  std::memcpy(&value, bytes.data() + at, sizeof value);
  at += sizeof value;
  return true;
}
