#pragma once

#include "platform/types.h"

namespace lading {

// The program's whole run: returns the exit code (0, an outcome, -1 or -2; with /E the
// installer codes of exit_code.h).
i32 RunSetup(void* instance, const char* commandLine, i32 showCommand);

// The last step of a run: Windows restarts when the restart dialog was answered with "restart
// now"; the exit code is SetupExitCode's for `result` and the state of the run.
i32 EndSetup(i32 result);

}  // namespace lading
