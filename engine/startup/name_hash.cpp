/*
 * Starting at `seed`, each byte is added after the value rotates left one bit.
 */
#include "startup/name_hash.h"

namespace lading {

u32 NameHash(const void* bytes, u32 count, u32 seed) {
  const u8* p = static_cast<const u8*>(bytes);
  u32 value = seed;
  for (u32 i = 0; i < count; ++i) value = ((value << 1) | (value >> 31)) + p[i];
  return value;
}

}  // namespace lading
