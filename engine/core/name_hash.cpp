#include "core/name_hash.h"

namespace lading {
namespace {

inline u32 RotateLeft(u32 value, u32 bits) { return (value << bits) | (value >> (32 - bits)); }

// Why eight steps may be taken at once: after j single steps (j < 8) the hash is the start
// value rotated j times plus the bytes so far weighted 2^(j-1), ..., 2, 1 (a sum below
// 2^(j+8)), as long as no addition has carried into bit 31, because until then each rotation
// carried round the same bit as the rotated start value would. Such a carry needs bits
// j+8..30 of the rotated start value all 1, that is its bits 8..30-j; when any of bits 8..23
// is 0 it cannot happen for j = 1..7, and eight steps are one rotation by eight plus the
// bytes weighted 128, 64, ..., 1. The other start values (one in 65536) take single steps.
constexpr u32 kEightStepGuard = 0x00FFFF00u;

}  // namespace

// The checksum sits on the extraction path of every byte installed, and the single-step
// loop is one long dependency chain (a rotation and an addition per byte); taking eight
// bytes per rotation makes it several times faster with the same result.
u32 NameHash(const void* bytes, u32 count, u32 seed) {
  const u8* p = static_cast<const u8*>(bytes);
  u32 value = seed;
  for (; count >= 8; count -= 8, p += 8) {
    if ((value & kEightStepGuard) != kEightStepGuard) {
      // Written out: a loop here is kept as a loop at -Os, costing more than the hash.
      u32 block = ((((((p[0] * 2u + p[1]) * 2u + p[2]) * 2u + p[3]) * 2u + p[4]) * 2u + p[5]) *
                       2u + p[6]) * 2u + p[7];
      value = RotateLeft(value, 8) + block;
    } else {
      for (u32 i = 0; i < 8; ++i) value = RotateLeft(value, 1) + p[i];
    }
  }
  for (; count; --count) value = RotateLeft(value, 1) + *p++;
  return value;
}

}  // namespace lading
