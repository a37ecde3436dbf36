// Starting a program and waiting for it. The wait polls the exit code, looking at the message
// queue between polls so that Windows does not take the setup for hung.
#include <windows.h>

#include "install/integration/run_programs.h"
#include "platform/file.h"
#include "platform/process.h"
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
  bool fits = AppendText(command, program, sizeof command) &&
              AppendText(command, "\"", sizeof command);
  if (arguments && arguments[0]) {
    fits = fits && AppendText(command, " ", sizeof command) &&
           AppendText(command, arguments, sizeof command);
  }
  // A command line cut short would start the program with other arguments than asked.
  if (!fits) return false;
  char previous[kPathCapacity];
  DWORD n = GetCurrentDirectoryA(sizeof previous, previous);
  bool remembered = n > 0 && n < sizeof previous;
  // The program starts in its own folder, where it may look for its files.
  char folder[kPathCapacity];
  CopyText(folder, program, sizeof folder);
  if (CutToFolder(folder)) SetCurrentFolder(folder);
  ProcessHandle process = StartProgram(command, nullptr);
  if (remembered) SetCurrentFolder(previous);
  if (!process) return false;
  if (wait) {
    MSG message;
    while (ProcessRunning(process)) {
      PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);
      Sleep(kPollPauseMs);
    }
  }
  CloseProcess(&process);
  return true;
}

void DeleteRunFile(const char* path) {
  // A program that has just ended may hold its file a moment longer (a virus scanner may too).
  constexpr DWORD kRetryPauseMs = 2000;
  if (RemoveFile(path)) return;
  Sleep(kRetryPauseMs);
  RemoveFile(path);
}

}  // namespace lading
