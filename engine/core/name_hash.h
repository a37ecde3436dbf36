#pragma once

#include "platform/types.h"

namespace lading {

// Rotate left by one, then add the byte. Identifies a running setup program by its path, and
// is the checksum of every packaged file. `seed` continues a hash over a further block.
u32 NameHash(const void* bytes, u32 count, u32 seed = 0);

}  // namespace lading
