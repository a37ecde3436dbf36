// The creation, last access and last write times that an entry with HasFileTimes gives its
// written file.
#pragma once

#include "platform/file.h"
#include "platform/types.h"

namespace lading {

// Sets the entry's three FILETIMEs on `output` (open for writing); nothing when its flags
// announce none or they do not lie inside the entry.
void ApplyFileTimes(const u8* entry, FileHandle output);

}  // namespace lading
