// Putting a finished work file in place of its destination (the path in gState.workPath).
#pragma once

#include "platform/types.h"

namespace lading {

// Replaces the destination by `workFile` now, or at the next start of Windows when the
// destination cannot be deleted, and sets the entry's status: StatusReplaced, StatusNew,
// StatusAtRestart or StatusFailed. `workFile` is a writable buffer of kPathCapacity bytes:
// when it is emptied, the work file holds the only copy of the file (the old one is gone and
// the new one could not take its name) and the caller must not delete it.
void ReplaceNow(u8* entry, char* workFile);

// The fallback of ReplaceNow for a destination that cannot be deleted: an identical file is
// kept and the work file deleted (StatusReplaced); otherwise the replacement waits for the
// next start of Windows (StatusAtRestart, restartNeeded), or the status stays StatusFailed.
void CompareWithExisting(u8* entry, const char* workFile);

// True for the errors with which Windows refuses to delete a file that someone uses or that
// may not be changed: NT reports a file held open without delete sharing as a sharing
// violation, Windows 9x and read-only files as access denied.
bool IsAccessDeniedError(u32 error);

}  // namespace lading
