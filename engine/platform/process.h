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
// Opens the document at `path` with the program Windows associates with it (the shell's
// "open" verb); true when that program was started.
bool OpenWithShell(const char* path);
// Starts a command line as Windows 3.1 programs did (WinExec), its program found on the
// search path; true when it was started.
bool RunCommandLine(const char* commandLine);

}  // namespace lading
