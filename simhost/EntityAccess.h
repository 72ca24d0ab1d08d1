// The simulated host's entity data functions over the document's records.
//
// Rules of this host:
// - A (tag, version word) pair that names no layout fails (see RecordLayout).
// - Load: a room smaller than the layout fails and writes nothing, not even
//   the size; a larger room gets the layout's bytes, and the size says how
//   many (or what the fault plan has the host report instead). A record that
//   does not exist fails.
// - Keys: the third part counts only for staff specs; measures and staves
//   need second = 0.
// - Current staff spec {staff, measure, position}: the staff's settings in
//   effect there; the measure must exist. Saving one records a settings
//   change at that key. Staff specs cannot be created or stepped through.
// - Save needs the layout's exact size and an existing record.
// - Create with key {0xFFFF, 0xFFFF} makes the next measure (one past the
//   last) or the next staff (one past the highest number, added at the end of
//   score order) and writes its number into the key; with any other key it
//   makes the measure, staff or cell detail there if there is none yet.
// - Next moves the key to the following record of the kind in key order;
//   {0, 0} moves to the first.
#pragma once

#include <cstdint>

#include "simhost/Document.h"
#include "simhost/EntityKey.h"
#include "simhost/FaultPlan.h"
#include "simhost/RecordLayout.h"

namespace sim {

// Load, save, create, delete and next of entity data records.
class EntityAccess {
 public:
  EntityAccess(Document& document, const FaultPlan& faults)
      : document_(document), faults_(faults) {}

  // key, buffer and size belong to the caller and are used during the call.
  int16_t Load(uint32_t tag, void* key, void* buffer, int32_t* size, uint32_t version);
  int16_t Save(uint32_t tag, const void* key, const void* buffer, int32_t size, uint32_t version);
  int16_t Create(uint32_t tag, void* key, const void* buffer, int32_t size, uint32_t version);
  int16_t Delete(uint32_t tag, const void* key, uint32_t version);
  int16_t Next(uint32_t tag, void* key, uint32_t version);

 private:
  static EntityKey StoredKey(RecordKind kind, EntityKey key);
  const EntityStore::Bytes* Record(RecordKind kind, EntityKey key) const;
  bool Exists(RecordKind kind, EntityKey key) const;
  bool MakeNew(RecordKind kind, EntityKey key);
  std::optional<EntityKey> NewKey(RecordKind kind, EntityKey key) const;

  Document& document_;
  const FaultPlan& faults_;
};

}  // namespace sim
