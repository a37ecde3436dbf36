// Writing one entry's bytes into its work file beside the destination.
#pragma once

#include "platform/types.h"

namespace lading {

// Writes the entry whose destination is in gState.workPath into a new work file beside it and
// names that file in gState.tempFilePath. True when the work file holds the entry's bytes
// (verified, or accepted by the user after a mismatch). False when the installation stops:
// the outcome and the file it names are set, or the user cancelled. gState.tempFilePath then
// names a file this call created (the caller deletes it), or is empty.
bool WriteWorkFile(u8* entry, u16 kind);

}  // namespace lading
