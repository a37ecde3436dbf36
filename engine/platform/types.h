// Fixed-width integer names and little-endian field access used by every engine record.
#pragma once

#include <stddef.h>
#include <stdint.h>

namespace lading {

using u8 = uint8_t;
using u16 = uint16_t;
using u32 = uint32_t;
using i32 = int32_t;

// Package records are little-endian and may sit at any byte offset, so fields are read
// byte by byte rather than through casts (which would be unaligned and host-endian).
inline u16 ReadU16(const void* at) {
  const u8* p = static_cast<const u8*>(at);
  return static_cast<u16>(p[0] | (p[1] << 8));
}

inline u32 ReadU32(const void* at) {
  const u8* p = static_cast<const u8*>(at);
  return static_cast<u32>(p[0]) | (static_cast<u32>(p[1]) << 8) |
         (static_cast<u32>(p[2]) << 16) | (static_cast<u32>(p[3]) << 24);
}

inline void WriteU16(void* at, u16 value) {
  u8* p = static_cast<u8*>(at);
  p[0] = static_cast<u8>(value);
  p[1] = static_cast<u8>(value >> 8);
}

inline void WriteU32(void* at, u32 value) {
  u8* p = static_cast<u8*>(at);
  for (int i = 0; i < 4; ++i) p[i] = static_cast<u8>(value >> (8 * i));
}

constexpr u32 kPathCapacity = 260;

}  // namespace lading
