/*
 * Serves the load, save, create, delete and next calls by finding the record layout for a tag and
 * version word, turning the caller's key bytes into an EntityKey, and reading or changing the
 * document's records. The calls return 1 on success and 0 on failure, and a failed call leaves the
 * caller's key, buffer and size as they were. Staves are added and removed through the document,
 * which also holds the score order, while other records go straight to its store.
 */
#include "simhost/EntityAccess.h"

#include <algorithm>

namespace sim {

namespace {

constexpr uint16_t kNewItem = 0xFFFF;

// Load does not use this exact size check, because it accepts a buffer with room to spare.
std::optional<RecordLayout> LayoutFor(uint32_t tag, uint32_t version, int32_t size) {
  auto layout = RecordLayout::Find(tag, version);
  if (!layout || size != static_cast<int32_t>(layout->Size())) return std::nullopt;
  return layout;
}

}  // namespace

int16_t EntityAccess::Load(uint32_t tag, void* key, void* buffer, int32_t* size, uint32_t version) {
  const auto layout = RecordLayout::Find(tag, version);
  if (!layout || key == nullptr || buffer == nullptr || size == nullptr) return 0;
  // Compared as signed numbers, so a negative size counts as too small.
  if (*size < static_cast<int32_t>(layout->Size())) return 0;
  const auto* record = Record(layout->Kind(), EntityKey::ReadFrom(key));
  if (record == nullptr) return 0;
  layout->View(*record, static_cast<uint8_t*>(buffer));
  *size = faults_.ReportedLoadSize().value_or(static_cast<int32_t>(layout->Size()));
  return 1;
}

int16_t EntityAccess::Save(uint32_t tag, const void* key, const void* buffer, int32_t size,
                           uint32_t version) {
  const auto layout = LayoutFor(tag, version, size);
  if (!layout || key == nullptr || buffer == nullptr) return 0;
  const RecordKind kind = layout->Kind();
  const EntityKey stored = StoredKey(kind, EntityKey::ReadFrom(key));
  const auto* current = Record(kind, stored);
  if (current == nullptr) return 0;
  // Works on a copy because, for a staff spec, current may be the staff record or an earlier
  // change that must stay as it is. With a change at {1, 3, 0}, saving {1, 5, 0} starts from that
  // change's bytes and stores the result under {1, 5, 0}; measures 3 and 4 keep the old settings.
  EntityStore::Bytes bytes = *current;
  layout->Merge(static_cast<const uint8_t*>(buffer), bytes);
  document_.Records().Put(kind, stored, std::move(bytes));
  return 1;
}

int16_t EntityAccess::Create(uint32_t tag, void* key, const void* buffer, int32_t size,
                             uint32_t version) {
  const auto layout = LayoutFor(tag, version, size);
  if (!layout || key == nullptr || buffer == nullptr) return 0;
  const RecordKind kind = layout->Kind();
  const auto newKey = NewKey(kind, EntityKey::ReadFrom(key));
  if (!newKey || !MakeNew(kind, *newKey)) return 0;
  // MakeNew has put a record with the host's own contents under this key, for a staff by way of
  // AddStaff, so the pointer is not null and the caller's fields are merged over those contents.
  EntityStore::Bytes* bytes = document_.Records().Find(kind, *newKey);
  layout->Merge(static_cast<const uint8_t*>(buffer), *bytes);
  rec::PutU16(key, hostabi::data_key::kFirst, newKey->first);
  rec::PutU16(key, hostabi::data_key::kSecond, newKey->second);
  return 1;
}

int16_t EntityAccess::Delete(uint32_t tag, const void* key, uint32_t version) {
  const auto layout = RecordLayout::Find(tag, version);
  if (!layout || key == nullptr) return 0;
  const RecordKind kind = layout->Kind();
  const EntityKey stored = StoredKey(kind, EntityKey::ReadFrom(key));
  if (kind == RecordKind::Staff) {
    if (!document_.HasStaff(stored.first)) return 0;
    document_.RemoveStaff(stored.first);
    return 1;
  }
  // For a staff spec this erases only a change recorded at exactly this key; the settings before
  // it then hold there again. A key that merely has settings in effect gives 0.
  return document_.Records().Erase(kind, stored) ? 1 : 0;
}

int16_t EntityAccess::Next(uint32_t tag, void* key, uint32_t version) {
  const auto layout = RecordLayout::Find(tag, version);
  if (!layout || key == nullptr || layout->Kind() == RecordKind::StaffSpec) return 0;
  const EntityKey from = EntityKey::ReadFrom(key);
  // The search is for a strictly greater key, so from need not exist: with measures 1, 2 and 4,
  // both 2 and 3 step to 4. The third part is zeroed to match the stored keys, as a negative one
  // would find the same record again.
  const auto next = document_.Records().After(layout->Kind(), {from.first, from.second, 0});
  if (!next) return 0;
  next->WriteTo(key);
  return 1;
}

EntityKey EntityAccess::StoredKey(RecordKind kind, EntityKey key) {
  return kind == RecordKind::StaffSpec ? key : EntityKey{key.first, key.second, 0};
}

const EntityStore::Bytes* EntityAccess::Record(RecordKind kind, EntityKey key) const {
  const auto& records = document_.Records();
  switch (kind) {
    case RecordKind::StaffSpec:
      // StaffSpecAt answers for any measure number, so the measure has to be checked here.
      if (!document_.HasMeasure(key.second)) return nullptr;
      return records.StaffSpecAt(key.first, key.second, key.third);
    case RecordKind::Measure:
    case RecordKind::Staff:
      if (key.second != 0) return nullptr;
      return records.Find(kind, StoredKey(kind, key));
    case RecordKind::CellDetail:
      return records.Find(kind, StoredKey(kind, key));
  }
  return nullptr;
}

bool EntityAccess::Exists(RecordKind kind, EntityKey key) const {
  return document_.Records().Find(kind, key) != nullptr;
}

std::optional<EntityKey> EntityAccess::NewKey(RecordKind kind, EntityKey key) const {
  if (kind == RecordKind::StaffSpec) return std::nullopt;
  // Only both parts together ask for a new number; otherwise the key is taken as given.
  if (key.first != kNewItem || key.second != kNewItem) return StoredKey(kind, key);
  if (kind == RecordKind::Measure) {
    return EntityKey{static_cast<uint16_t>(document_.MeasureCount() + 1), 0, 0};
  }
  if (kind == RecordKind::Staff) {
    const auto& order = document_.ScoreOrder();
    const uint16_t highest = order.empty() ? 0 : *std::max_element(order.begin(), order.end());
    // Gaps are not filled: staves 1, 4 and 2 give 5, and no staves give 1. A highest number of
    // 65534 or 65535 leads to 65535 or 0, both of which MakeNew refuses.
    return EntityKey{static_cast<uint16_t>(highest + 1), 0, 0};
  }
  return std::nullopt;
}

// Checks the key before touching the document, so false means nothing was added. A staff returns
// early because AddStaff takes the place of the Put at the end.
bool EntityAccess::MakeNew(RecordKind kind, EntityKey key) {
  if (key.first == 0 || key.first == kNewItem || Exists(kind, key)) return false;
  switch (kind) {
    case RecordKind::Staff:
      if (key.second != 0) return false;
      document_.AddStaff(key.first);
      return true;
    case RecordKind::Measure:
      if (key.second != 0) return false;
      break;
    case RecordKind::CellDetail:
      if (!document_.HasStaff(key.first) || !document_.HasMeasure(key.second)) return false;
      break;
    case RecordKind::StaffSpec:
      return false;
  }
  document_.Records().Put(kind, key, EntityStore::Filler(kind, key));
  return true;
}

}  // namespace sim
