// Rebuilding a file from its base file and the delta data of its entry (byte map in
// formats/delta_format.h).
#pragma once

#include "platform/file.h"
#include "platform/types.h"

namespace lading {

// Rebuilds the file of DeltaEntry `entry` from the base file at `basePath` (a 260-byte work
// file) and the entry's delta data, read from `source`: &gState.sourceFile for data in the
// payload, or the open piece the entry's data was downloaded into. Shows progress from `from`
// to `to` percent. True when `basePath` then holds the rebuilt file (verified, or accepted by the user
// after a mismatch). False when the installation stops: the outcome is set, or the user
// cancelled; the base file is then left for the caller to delete.
bool ApplyDelta(const u8* entry, const char* basePath, FileHandle* source, u32 from, u32 to);

}  // namespace lading
