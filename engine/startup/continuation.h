// The continuation after a restart of Windows: the entries that wait for it, the copy left to
// run them, and their run when Windows starts that copy with /B.
#pragma once

#include "platform/types.h"

namespace lading {

// True for a FileEntry whose `flags` make it run in the continuation: every entry of the
// setup's end and of the finish page's request, and entries of the earlier phases that wait
// for the restart.
bool RunsInContinuation(u32 flags);

// With a restart pending: when the current file table has such an entry, leaves a copy that
// Windows runs once after the restart.
void PrepareContinuation();

// The copy's work after the restart: the waiting entries of every phase, the programs asked
// for on the finish page only when the application is to be launched.
void RunContinuationActions();

}  // namespace lading
