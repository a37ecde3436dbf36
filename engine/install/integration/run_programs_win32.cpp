// Starting a program and waiting for it. The wait polls the exit code, looking at the message
// queue between polls so that Windows does not take the setup for hung.
#include <windows.h>
#include <string.h>

#include "install/integration/run_programs.h"
#include "platform/file.h"
#include "platform/text.h"
#include "core/paths.h"

namespace lading {
namespace {

constexpr u32 kCommandCapacity = 520;
constexpr DWORD kPollPauseMs = 20;

}  // namespace

bool RunProgram(const char* program, const char* arguments, bool wait) {
  char command[kCommandCapacity];
  CopyText(command, "\"", sizeof command);
  AppendText(command, program, sizeof command);
  AppendText(command, "\"", sizeof command);
  if (arguments && arguments[0]) {
    AppendText(command, " ", sizeof command);
    AppendText(command, arguments, sizeof command);
  }
  char previous[kPathCapacity];
  DWORD n = GetCurrentDirectoryA(sizeof previous, previous);
  bool remembered = n > 0 && n < sizeof previous;
  // The program starts in its own folder, where it may look for its files.
  char folder[kPathCapacity];
  CopyText(folder, program, sizeof folder);
  if (CutToFolder(folder)) SetCurrentFolder(folder);
  STARTUPINFOA startup;
  memset(&startup, 0, sizeof startup);
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process;
  memset(&process, 0, sizeof process);
  bool started = CreateProcessA(nullptr, command, nullptr, nullptr, TRUE, NORMAL_PRIORITY_CLASS,
                                nullptr, nullptr, &startup, &process) != 0;
  if (remembered) SetCurrentFolder(previous);
  if (!started) return false;
  if (wait) {
    DWORD code = 0;
    MSG message;
    while (GetExitCodeProcess(process.hProcess, &code) && code == STILL_ACTIVE) {
      PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);
      Sleep(kPollPauseMs);
    }
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}

}  // namespace lading
