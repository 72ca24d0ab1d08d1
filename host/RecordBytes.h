// Little-endian field access into host records by byte offset.
//
// Every read and write of a host record goes through these helpers: they
// assemble values byte by byte, so they need no alignment and do not depend on
// the byte order of the machine. Shared with host programs as part of the
// binary interface.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace rec {

inline uint16_t U16(const void* base, size_t offset) {
  const auto* p = static_cast<const uint8_t*>(base) + offset;
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

inline int16_t I16(const void* base, size_t offset) {
  return static_cast<int16_t>(U16(base, offset));
}

inline uint32_t U32(const void* base, size_t offset) {
  const auto* p = static_cast<const uint8_t*>(base) + offset;
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

inline int32_t I32(const void* base, size_t offset) {
  return static_cast<int32_t>(U32(base, offset));
}

inline uint64_t U64(const void* base, size_t offset) {
  return static_cast<uint64_t>(U32(base, offset)) |
         (static_cast<uint64_t>(U32(base, offset + 4)) << 32);
}

inline void PutU16(void* base, size_t offset, uint16_t v) {
  auto* p = static_cast<uint8_t*>(base) + offset;
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

inline void PutI16(void* base, size_t offset, int16_t v) {
  PutU16(base, offset, static_cast<uint16_t>(v));
}

inline void PutU32(void* base, size_t offset, uint32_t v) {
  auto* p = static_cast<uint8_t*>(base) + offset;
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

inline void PutI32(void* base, size_t offset, int32_t v) {
  PutU32(base, offset, static_cast<uint32_t>(v));
}

inline void PutU64(void* base, size_t offset, uint64_t v) {
  PutU32(base, offset, static_cast<uint32_t>(v));
  PutU32(base, offset + 4, static_cast<uint32_t>(v >> 32));
}

// Addresses stored inside records (the frame header's entry pointer).
inline void* Pointer(const void* base, size_t offset) {
  return reinterpret_cast<void*>(static_cast<uintptr_t>(U64(base, offset)));
}

inline void PutPointer(void* base, size_t offset, const void* p) {
  PutU64(base, offset, static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p)));
}

inline uint8_t* At(void* base, size_t offset) { return static_cast<uint8_t*>(base) + offset; }

inline const uint8_t* At(const void* base, size_t offset) {
  return static_cast<const uint8_t*>(base) + offset;
}

inline void Zero(void* base, size_t offset, size_t count) {
  std::memset(At(base, offset), 0, count);
}

inline void Copy(void* to, size_t toOffset, const void* from, size_t fromOffset, size_t count) {
  std::memmove(At(to, toOffset), At(from, fromOffset), count);
}

}  // namespace rec
