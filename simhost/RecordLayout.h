// The layouts in which the simulated host serves entity data records: which
// record kind and size a (tag, version word) pair asks for, and how a layout
// maps onto the one full form in which the host stores each record.
//
// Stored forms: measure 30 bytes, staff and staff spec 136 bytes, cell detail
// 20 bytes in the newer layout (key value at bytes 14-15). The shorter
// measure and staff layouts are prefixes of the stored form. The older cell
// detail layout is the newer one with bytes 0-1 and 14-15 exchanged, so that
// its key value sits at bytes 0-1.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace sim {

enum class RecordKind { Measure, Staff, StaffSpec, CellDetail };

// One layout of one record kind.
class RecordLayout {
 public:
  // The layout a tag and version word name; none for an unknown pair.
  static std::optional<RecordLayout> Find(uint32_t tag, uint32_t version);

  static size_t StoredSize(RecordKind kind);

  RecordKind Kind() const { return kind_; }
  size_t Size() const { return size_; }

  // Writes Size() bytes of the stored record in this layout to out.
  void View(const std::vector<uint8_t>& stored, uint8_t* out) const;

  // Takes Size() bytes in this layout into the stored record.
  void Merge(const uint8_t* bytes, std::vector<uint8_t>& stored) const;

 private:
  RecordLayout(RecordKind kind, size_t size, bool oldCellDetail)
      : kind_(kind), size_(size), oldCellDetail_(oldCellDetail) {}

  RecordKind kind_;
  size_t size_;
  bool oldCellDetail_;
};

}  // namespace sim
