// An entry's deferred work file (its tempPath): the work file of a system-folder or
// self-registering file that waits until every file has been written. The entry's tempPath
// field holds a slot number of gState.deferredWorkFiles, not an address, so the record keeps
// its 32-bit layout in every build; a number the entry did not get from here names nothing.
#pragma once

#include "platform/types.h"

namespace lading {

// Gives the entry a copy of `workFile` as its deferred work file, replacing any it had.
// False when memory runs out (the entry then has none).
bool AttachDeferredWorkFile(u8* entry, const char* workFile);
// The entry's deferred work file, or null. The buffer holds kPathCapacity bytes.
char* DeferredWorkFileOf(const u8* entry);
// Forgets the entry's deferred work file; the file on disk is not touched.
void ReleaseDeferredWorkFile(u8* entry);
// Forgets every deferred work file and the slot table; the files on disk are not touched.
// Clears the entries' tempPath fields, so it runs while the file tables are still loaded.
void ReleaseAllDeferredWorkFiles();

}  // namespace lading
