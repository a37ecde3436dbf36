// The real program calls over kernel32, as the table of system calls holds them.
#include <windows.h>
#include <string.h>

#include "platform/library.h"
#include "platform/system_calls.h"
#include "platform/text.h"

namespace lading {
namespace real_calls {

ProcessHandle StartProgram(const char* commandLine, const char* folder) {
  // CreateProcessA may write into its command line: it gets a copy.
  char command[2 * kPathCapacity];
  if (CopyText(command, commandLine, sizeof command) != TextLength(commandLine)) return nullptr;
  STARTUPINFOA startup;
  memset(&startup, 0, sizeof startup);
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process;
  memset(&process, 0, sizeof process);
  if (!CreateProcessA(nullptr, command, nullptr, nullptr, TRUE, NORMAL_PRIORITY_CLASS, nullptr,
                      folder, &startup, &process))
    return nullptr;
  CloseHandle(process.hThread);
  return process.hProcess;
}

bool ProcessRunning(ProcessHandle process) {
  DWORD code = 0;
  return GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
}

void CloseProcess(ProcessHandle process) { CloseHandle(process); }

bool RestartSystem(bool ntFamily) {
  if (ntFamily) {
    // The NT security calls are looked up at run time: Windows 95's ADVAPI32 lacks them.
    typedef BOOL(WINAPI * OpenProcessTokenProc)(HANDLE, DWORD, PHANDLE);
    typedef BOOL(WINAPI * LookupPrivilegeValueProc)(LPCSTR, LPCSTR, PLUID);
    typedef BOOL(WINAPI * AdjustTokenPrivilegesProc)(HANDLE, BOOL, PTOKEN_PRIVILEGES, DWORD,
                                                     PTOKEN_PRIVILEGES, PDWORD);
    LibraryHandle advapi = OpenLibrary("advapi32.dll");
    if (!advapi) return false;
    auto openToken =
        reinterpret_cast<OpenProcessTokenProc>(LibraryFunction(advapi, "OpenProcessToken"));
    auto lookup =
        reinterpret_cast<LookupPrivilegeValueProc>(LibraryFunction(advapi, "LookupPrivilegeValueA"));
    auto adjust =
        reinterpret_cast<AdjustTokenPrivilegesProc>(LibraryFunction(advapi, "AdjustTokenPrivileges"));
    HANDLE token = nullptr;
    if (!openToken || !lookup || !adjust ||
        !openToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token)) {
      CloseLibrary(&advapi);
      return false;  // without the privilege the restart would fail anyway
    }
    TOKEN_PRIVILEGES privileges = {};
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    if (lookup(nullptr, "SeShutdownPrivilege", &privileges.Privileges[0].Luid))
      adjust(token, FALSE, &privileges, 0, nullptr, nullptr);
    CloseHandle(token);
    CloseLibrary(&advapi);
  }
  // Looked up like the calls above: a static user32 import here would load user32, and the
  // libraries it loads by bare name, into every small program built on this layer.
  typedef BOOL(WINAPI * ExitWindowsExProc)(UINT, DWORD);
  LibraryHandle user = OpenLibrary("user32.dll");
  auto exitWindows =
      user ? reinterpret_cast<ExitWindowsExProc>(LibraryFunction(user, "ExitWindowsEx")) : nullptr;
  bool asked = exitWindows && exitWindows(EWX_REBOOT, 0);
  CloseLibrary(&user);
  return asked;
}

bool OpenWithShell(const char* path) {
  // shell32 is loaded only when a document is opened: a static import would load it, and the
  // libraries it loads by bare name, into every program built on this layer (the uninstaller
  // too) when it starts, before any search-path restriction applies. It stays loaded, since
  // the shell may go on working for the document in threads of its own.
  using ShellExecuteCall = HINSTANCE(WINAPI*)(HWND, LPCSTR, LPCSTR, LPCSTR, LPCSTR, INT);
  LibraryHandle shell = OpenLibrary("shell32.dll");
  ShellExecuteCall execute =
      shell ? reinterpret_cast<ShellExecuteCall>(LibraryFunction(shell, "ShellExecuteA")) : nullptr;
  // ShellExecuteA reports success by a value above 32, failure by an error code up to 32.
  return execute &&
         reinterpret_cast<uintptr_t>(execute(nullptr, "open", path, nullptr, nullptr, SW_SHOW)) > 32;
}

bool RunCommandLine(const char* commandLine) { return WinExec(commandLine, SW_SHOW) > 31; }

}  // namespace real_calls
}  // namespace lading
