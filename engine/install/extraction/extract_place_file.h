// Putting one entry's finished work file in place.
#pragma once

#include "platform/types.h"

namespace lading {

// Puts the work file in gState.tempFilePath in place of the destination in gState.workPath:
// after all files for system-folder and self-registering files (StatusDeferred, the work file
// held by the entry), at the next start of Windows when the destination is in use
// (`inUse`), otherwise now (ReplaceNow). Sets the entry's status and applies
// ReadOnlyAfterInstall. False when the file could not be placed: outcome 22 naming the
// destination (12 when memory ran out); gState.tempFilePath is then empty when the work file
// holds the only copy of the file and must be kept.
bool PlaceWorkFile(u8* entry, bool inUse);

}  // namespace lading
