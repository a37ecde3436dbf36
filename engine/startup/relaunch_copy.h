// The temporary copy of the setup program: started at once when the program runs from a floppy
// disk or CD-ROM, or left for Windows to start once after a restart.
#pragma once

#include "core/install_state.h"
#include "platform/types.h"

namespace lading {

enum class RelaunchForm : u8 {
  FromRemovableDrive = 1,  // started now with /S naming the setup file on the medium
  AfterRestart = 2         // registered under RunOnce with /B, for the continuation
};

// Makes the copy in the temporary folder and starts it (FromRemovableDrive) or registers it
// (AfterRestart). False when no copy was made or it could not be started.
bool RelaunchCopy(RelaunchForm form);

// Creates "_instN.exe" in `folder` (which ends with its separator) with the first N from 1 to
// 998 that no file has, and writes the first `length` bytes of `source` into it; `length` 0
// stands for the part up to the payload's size field. `copyPath` (kPathCapacity bytes)
// receives the copy's path. False, with no copy left behind, on any failure.
bool MakeTemporaryCopy(const char* folder, const char* source, u32 length, char* copyPath);

// `"copy" /S"source" /DEL`, then the switches of `run` that change the copy's installation
// (/Q /P /E /F /N /R, /L "log", /I "folder"): the copy reads the package from the medium,
// deletes itself at the next start of Windows and installs as this run was asked to.
bool RelaunchCommandLine(char* line, u32 capacity, const char* copyPath, const char* source,
                         const InstallState* run);
// `"copy" /B<language + 1> /DEL`, with " /N" when the application is not to be launched and
// ` /I "folder"` when `folder` names one.
bool ContinuationCommandLine(char* line, u32 capacity, const char* copyPath, i32 language,
                             bool launchApplication, const char* folder);
// The continuation's RunOnce line in `line` (kRunOnceCommandCapacity bytes): with ` /I "folder"`
// when the whole fits in the 260 characters Windows runs, else without it, so that a long
// folder costs the continuation its folder (it takes the package's) but never the continuation
// itself. False when not even the copy's path and switches fit.
constexpr u32 kRunOnceCommandCapacity = 261;
bool ContinuationRunOnceLine(char* line, const char* copyPath, i32 language,
                             bool launchApplication, const char* folder);

}  // namespace lading
