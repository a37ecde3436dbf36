// Native builds start no programs: every start fails.
#include "platform/system_calls.h"

namespace lading {
namespace real_calls {

ProcessHandle StartProgram(const char*, const char*) { return nullptr; }
bool ProcessRunning(ProcessHandle) { return false; }
void CloseProcess(ProcessHandle) {}
bool RestartSystem(bool) { return false; }
bool OpenWithShell(const char*) { return false; }
bool RunCommandLine(const char*) { return false; }

}  // namespace real_calls
}  // namespace lading
