// Program starts through the table of system calls, after asking whether a test has told this
// start to fail.
#include "platform/process.h"

#include "platform/system_calls.h"

namespace lading {

ProcessHandle StartProgram(const char* commandLine, const char* folder) {
  if (gSystemCalls.injectFault(FaultSite::Process) != 0) return nullptr;
  return gSystemCalls.startProgram(commandLine, folder);
}

bool ProcessRunning(ProcessHandle process) {
  return process && gSystemCalls.processRunning(process);
}

bool OpenWithShell(const char* path) {
  return gSystemCalls.injectFault(FaultSite::Process) == 0 && gSystemCalls.openWithShell(path);
}

bool RunCommandLine(const char* commandLine) {
  return gSystemCalls.injectFault(FaultSite::Process) == 0 && gSystemCalls.runCommandLine(commandLine);
}

void CloseProcess(ProcessHandle* process) {
  if (*process) gSystemCalls.closeProcess(*process);
  *process = nullptr;
}

bool RestartSystem(bool ntFamily) {
  if (gSystemCalls.injectFault(FaultSite::Process) != 0) return false;
  return gSystemCalls.restartSystem(ntFamily);
}

}  // namespace lading
