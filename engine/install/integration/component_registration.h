// Files made known to Windows after they are in place: self-registering libraries, type
// libraries, registry scripts and fonts.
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
// Makes Windows forget the font file at `path`, before a new file takes its place.
void RemoveFont(const char* path);

// The command line that a RunOnce value holds: `command`, a blank and `path` in double quotes.
// False when it does not fit `capacity`: a cut path would name another file.
bool RegistrationCommandLine(char* out, u32 capacity, const char* command, const char* path);

}  // namespace lading
