// What an unattended run (/Q, /P) and the switches /I and /L add to the main flow.
#pragma once

#include "platform/types.h"

namespace lading {

// After the command line: an unattended run starts no program on behalf of a finish page that
// nobody sees, and the log of /L is opened.
void StartUnattendedRun();

// Opens the log of /L anew and writes its first line; StartUnattendedRun does this too.
void StartSetupLog();

// After the package is loaded: the folder of /I replaces every language's folder, the default
// of the package and the folder an earlier installation recorded alike.
void ApplyFolderOverride();

// The last lines of the log (the folder, the outcome with its report, the pending restart and
// the exit code), then the log is closed. Runs before Shutdown releases the path buffers.
void EndSetupLog(i32 exitCode);

}  // namespace lading
