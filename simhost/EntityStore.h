// The simulated document's entity data records, by kind and key, each kept in
// its stored form (see RecordLayout).
//
// Keys: measure {measure, 0, 0}; staff {staff, 0, 0}; cell detail {staff,
// measure, 0}. Staff spec records are settings changes: the one under
// {staff, measure, position} holds the staff's whole settings from that
// measure and position on, until the next change.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "simhost/EntityKey.h"
#include "simhost/RecordLayout.h"

namespace sim {

// Record storage with lookup, ordered stepping and the current staff spec.
class EntityStore {
 public:
  using Bytes = std::vector<uint8_t>;

  const Bytes* Find(RecordKind kind, EntityKey key) const;
  Bytes* Find(RecordKind kind, EntityKey key);
  void Put(RecordKind kind, EntityKey key, Bytes bytes);
  bool Erase(RecordKind kind, EntityKey key);

  // The first key of the kind after key, in key order.
  std::optional<EntityKey> After(RecordKind kind, EntityKey key) const;
  std::optional<EntityKey> Last(RecordKind kind) const;
  // The records of the kind whose key's first number is first, in key order.
  // The pointers are the store's, valid until it changes.
  std::vector<std::pair<EntityKey, const Bytes*>> WithFirst(RecordKind kind, uint16_t first) const;

  // The staff's settings in effect at a measure and position: the latest
  // change at or before it, else the staff record; null without a staff.
  const Bytes* StaffSpecAt(uint16_t staff, uint16_t measure, int32_t position) const;

  // The host's own contents of a new record, which vary with kind and key.
  static Bytes Filler(RecordKind kind, EntityKey key);

  void Clear() { records_.clear(); }

  // Whether two stores hold the same records, byte for byte.
  bool operator==(const EntityStore&) const = default;

 private:
  std::map<RecordKind, std::map<EntityKey, Bytes>> records_;
};

}  // namespace sim
