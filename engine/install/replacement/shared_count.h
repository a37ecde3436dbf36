#pragma once

#include "platform/registry_locations.h"

namespace lading {

// Adds one to the count of `path` under HKEY_LOCAL_MACHINE SharedDLLs; a file not counted yet
// gets 1 (REG_DWORD). The key is opened, never created: when it is missing or cannot be
// opened, nothing is counted.
void CountSharedFile(const char* path);

}  // namespace lading
