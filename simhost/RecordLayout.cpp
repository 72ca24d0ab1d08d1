/*
 * Decides which record layout a tag and version word select, and moves bytes between that layout
 * and the stored form. Find is the only way to obtain a RecordLayout, so the size and the swap
 * flag that View and Merge rely on come from its table. A stored record must hold at least Size()
 * bytes.
 */
#include "simhost/RecordLayout.h"

#include <algorithm>

#include "host/HostAbi.h"
#include "host/RecordBytes.h"

namespace sim {

namespace {

constexpr uint32_t kVersion0A = 0x0A000000;
constexpr uint32_t kVersion0F = 0x0F000000;
constexpr uint32_t kVersion11 = 0x11000000;
constexpr uint32_t kVersion12 = 0x12000000;

// Shared by the staff and staff spec tags; the version word must match exactly, with no fallback
// to a nearby one.
std::optional<size_t> StaffSize(uint32_t version) {
  if (version == kVersion0F) return 114;
  if (version == kVersion11) return 132;
  if (version == kVersion12) return 136;
  return std::nullopt;
}

void SwapKeyBytes(uint8_t* bytes) {
  std::swap_ranges(bytes + hostabi::kCellDetailKeyOld, bytes + hostabi::kCellDetailKeyOld + 2,
                   bytes + hostabi::kCellDetailKeyNew);
}

}  // namespace

std::optional<RecordLayout> RecordLayout::Find(uint32_t tag, uint32_t version) {
  switch (tag) {
    case hostabi::kTagMeasure:
      if (version == kVersion0A) return RecordLayout(RecordKind::Measure, 26, false);
      if (version == kVersion12) return RecordLayout(RecordKind::Measure, 30, false);
      return std::nullopt;
    case hostabi::kTagStaff:
    case hostabi::kTagCurrentStaffSpec: {
      const auto size = StaffSize(version);
      if (!size) return std::nullopt;
      const auto kind = tag == hostabi::kTagStaff ? RecordKind::Staff : RecordKind::StaffSpec;
      return RecordLayout(kind, *size, false);
    }
    case hostabi::kTagCellDetailNew:
      if (version == kVersion12) return RecordLayout(RecordKind::CellDetail, 20, false);
      return std::nullopt;
    case hostabi::kTagCellDetailOld:
      if (version == kVersion0F) return RecordLayout(RecordKind::CellDetail, 20, true);
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

size_t RecordLayout::StoredSize(RecordKind kind) {
  switch (kind) {
    case RecordKind::Measure:
      return 30;
    case RecordKind::Staff:
    case RecordKind::StaffSpec:
      return 136;
    case RecordKind::CellDetail:
      return 20;
  }
  return 0;
}

void RecordLayout::View(const std::vector<uint8_t>& stored, uint8_t* out) const {
  rec::Copy(out, 0, stored.data(), 0, size_);
  // The swap works on the copy, so the stored record keeps the newer layout.
  if (oldCellDetail_) SwapKeyBytes(out);
}

// Bytes of the stored record past size_ keep their values when a shorter layout is merged.
// Exchanging the same two pairs again undoes what View did, so one helper serves both directions.
void RecordLayout::Merge(const uint8_t* bytes, std::vector<uint8_t>& stored) const {
  rec::Copy(stored.data(), 0, bytes, 0, size_);
  if (oldCellDetail_) SwapKeyBytes(stored.data());
}

}  // namespace sim
