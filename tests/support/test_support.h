// Helpers shared by the Windows tests: paths of the programs beside the test executable,
// and starting a program and waiting for its exit code.
#pragma once

#include <windows.h>

#include <string>

#include "temp_folder.h"

namespace lading_test {

// Folder of the running test executable, with a trailing backslash.
std::string ProgramFolder();

// Runs `commandLine` (program path first), waits at most `timeoutMs`, returns the exit code;
// on a time-out the process is killed and 0xDEADBEEF is returned.
DWORD RunAndWait(const std::string& commandLine, DWORD timeoutMs = 30000);

// Starts `commandLine` without waiting; the caller closes both handles.
bool StartProcess(const std::string& commandLine, PROCESS_INFORMATION* process);

// Like RunAndWait, but processes this thread's window messages while waiting, for programs
// that send messages to windows of the test process.
DWORD RunPumpingMessages(const std::string& commandLine, DWORD timeoutMs = 30000);

// Deletes `folder` (with or without its final "\") and everything in it, read-only files too.
void RemoveFolderTree(const std::string& folder);

}  // namespace lading_test
