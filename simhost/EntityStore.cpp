/*
 * Keeps records in one ordered map per kind, so that lookup, stepping and range searches all rest
 * on the key order of first, second, third. A kind gets its map with its first Put, and the
 * lookups treat a kind without one as having no records. Staff settings are resolved from two
 * kinds: the staff record as the base and the staff spec records as changes laid over it. Returned
 * pointers lead into the maps, so erasing or clearing a record ends the life of its pointer.
 */
#include "simhost/EntityStore.h"

#include <limits>

#include "host/HostAbi.h"
#include "host/RecordBytes.h"

namespace sim {

namespace {

// Flag words start with host bits set that the module does not name, so that
// a module testing a whole word instead of its bit is caught.
constexpr uint16_t kStaffFlagsFiller = 0x2A40;
constexpr uint16_t kCellDetailFlagsFiller = 0x1021;

}  // namespace

const EntityStore::Bytes* EntityStore::Find(RecordKind kind, EntityKey key) const {
  const auto kindIt = records_.find(kind);
  if (kindIt == records_.end()) return nullptr;
  const auto it = kindIt->second.find(key);
  return it == kindIt->second.end() ? nullptr : &it->second;
}

EntityStore::Bytes* EntityStore::Find(RecordKind kind, EntityKey key) {
  // Casting const away is allowed because this overload runs only on a store that is not const.
  return const_cast<Bytes*>(static_cast<const EntityStore*>(this)->Find(kind, key));
}

void EntityStore::Put(RecordKind kind, EntityKey key, Bytes bytes) {
  records_[kind][key] = std::move(bytes);
}

bool EntityStore::Erase(RecordKind kind, EntityKey key) {
  const auto kindIt = records_.find(kind);
  return kindIt != records_.end() && kindIt->second.erase(key) > 0;
}

std::optional<EntityKey> EntityStore::After(RecordKind kind, EntityKey key) const {
  const auto kindIt = records_.find(kind);
  if (kindIt == records_.end()) return std::nullopt;
  const auto it = kindIt->second.upper_bound(key);
  if (it == kindIt->second.end()) return std::nullopt;
  return it->first;
}

std::optional<EntityKey> EntityStore::Last(RecordKind kind) const {
  const auto kindIt = records_.find(kind);
  // Erase can leave a kind's map empty, and an empty map has no last element to read.
  if (kindIt == records_.end() || kindIt->second.empty()) return std::nullopt;
  return kindIt->second.rbegin()->first;
}

std::vector<std::pair<EntityKey, const EntityStore::Bytes*>> EntityStore::WithFirst(
    RecordKind kind, uint16_t first) const {
  std::vector<std::pair<EntityKey, const Bytes*>> found;
  const auto kindIt = records_.find(kind);
  if (kindIt == records_.end()) return found;
  const auto& records = kindIt->second;
  // Third parts are signed, so the range starts at the lowest value to include negative ones.
  const EntityKey start{first, 0, std::numeric_limits<int32_t>::min()};
  for (auto it = records.lower_bound(start); it != records.end() && it->first.first == first;
       ++it) {
    found.emplace_back(it->first, &it->second);
  }
  return found;
}

const EntityStore::Bytes* EntityStore::StaffSpecAt(uint16_t staff, uint16_t measure,
                                                   int32_t position) const {
  const Bytes* base = Find(RecordKind::Staff, {staff, 0, 0});
  if (base == nullptr) return nullptr;
  const auto kindIt = records_.find(RecordKind::StaffSpec);
  if (kindIt == records_.end()) return base;
  const auto& changes = kindIt->second;
  // Finds the first change after the asked place and steps back one, so a change counts from its
  // own position on. With changes {1, 3, 0} and {2, 5, 0}, staff 2 at measure 5, position 0 gets
  // the second one. At measure 4 the step back lands on staff 1's change, so the staff check below
  // falls back to staff 2's base record.
  auto it = changes.upper_bound(EntityKey{staff, measure, position});
  if (it == changes.begin()) return base;
  --it;
  return it->first.first == staff ? &it->second : base;
}

EntityStore::Bytes EntityStore::Filler(RecordKind kind, EntityKey key) {
  Bytes bytes(RecordLayout::StoredSize(kind));
  // The contents depend only on kind, key and byte index, so making the same record twice gives
  // equal bytes. Staves 1 and 2 have salts 13 apart, which makes their filler differ at every
  // index until the fixed flag word is written.
  const unsigned salt = static_cast<unsigned>(kind) * 0x35u + key.first * 13u + key.second * 7u;
  for (size_t i = 0; i < bytes.size(); ++i) {
    bytes[i] = static_cast<uint8_t>(0x5Au ^ (i * 29u) ^ salt);
  }
  switch (kind) {
    case RecordKind::Measure:
      rec::PutU16(bytes.data(), hostabi::kMeasureKeyValue, 0);
      break;
    case RecordKind::Staff:
    case RecordKind::StaffSpec:
      rec::PutU16(bytes.data(), hostabi::kStaffFlagsWord, kStaffFlagsFiller);
      break;
    case RecordKind::CellDetail:
      rec::PutU16(bytes.data(), hostabi::kCellDetailFlags, kCellDetailFlagsFiller);
      rec::PutU16(bytes.data(), hostabi::kCellDetailKeyNew, 0);
      break;
  }
  return bytes;
}

}  // namespace sim
