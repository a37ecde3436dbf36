// Whether a file is held open by another program.
#pragma once

#include "platform/types.h"

namespace lading {

// True when the file exists but cannot be opened for reading and writing. A read-only file is
// made writable for the test and read-only again; one that cannot be made writable is locked.
bool IsFileLocked(const char* path);

}  // namespace lading
