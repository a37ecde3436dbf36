// Starting other programs: every program the engine starts goes through these calls, so that
// tests can make a start fail (platform/fault_injection.h, the process group).
#pragma once

#include "platform/types.h"

namespace lading {

using ProcessHandle = void*;  // an open process; null when none

// Starts `commandLine` (the program, quoted when it holds spaces, and its arguments) with
// `folder` as its current folder (null: the setup's own). Handles are inherited, as programs
// started from a setup expect. Null when it could not be started.
ProcessHandle StartProgram(const char* commandLine, const char* folder);
// True while the process runs; false once it has ended or cannot be asked.
bool ProcessRunning(ProcessHandle process);
// Closes and clears the handle; closing none does nothing.
void CloseProcess(ProcessHandle* process);
// Asks Windows to restart; the NT family first needs the shutdown privilege (`ntFamily`).
// False when the request was refused.
bool RestartSystem(bool ntFamily);

}  // namespace lading
