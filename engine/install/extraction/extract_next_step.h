// The extraction loop: one entry of the current language's FileTable per call, so that the
// one thread that owns the windows can process messages between entries.
#pragma once

#include "platform/types.h"

namespace lading {

// Handles the next entry: decides whether its file must be written, writes it through a work
// file, verifies it and puts it in place (now, at the next start of Windows, or after all
// files), records the entry's status and does what follows (shared count, registration).
// Returns 1 when it did one unit of work and wants to be called again, 0 when nothing is
// left or it stopped on an error or a cancellation; gState.outcomeCode tells which.
i32 ExtractNextStep();

}  // namespace lading
