#pragma once

#include "platform/types.h"

namespace lading {

// Registers the entry's file (self-registering library, type library or registry script);
// false when a registration deferred to the next start of Windows could not be stored.
bool RegisterComponent(u8* entry);
// Loads the file named by gState.workPath and calls its DllRegisterServer (`registerIt`) or
// DllUnregisterServer.
void CallRegistrationEntry(bool registerIt);
// Makes the font file at `path` known to Windows.
void InstallFont(const char* path);

}  // namespace lading
