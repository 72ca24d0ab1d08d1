// The 8-byte key of an entity data record: two 16-bit numbers and a signed
// 32-bit third, whose meaning depends on the record kind.
#pragma once

#include <compare>
#include <cstdint>

#include "host/HostAbi.h"
#include "host/RecordBytes.h"

namespace sim {

// A record key, ordered field by field (first, second, third).
struct EntityKey {
  uint16_t first = 0;
  uint16_t second = 0;
  int32_t third = 0;

  auto operator<=>(const EntityKey&) const = default;

  static EntityKey ReadFrom(const void* bytes) {
    return {rec::U16(bytes, hostabi::data_key::kFirst), rec::U16(bytes, hostabi::data_key::kSecond),
            rec::I32(bytes, hostabi::data_key::kThird)};
  }

  void WriteTo(void* bytes) const {
    rec::PutU16(bytes, hostabi::data_key::kFirst, first);
    rec::PutU16(bytes, hostabi::data_key::kSecond, second);
    rec::PutI32(bytes, hostabi::data_key::kThird, third);
  }
};

}  // namespace sim
