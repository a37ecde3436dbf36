/*
 * Starts child programs for the Windows tests and collects their exit codes, and deletes folder
 * trees. StartProcess is the one place a child is started. RunAndWait blocks on the process
 * handle, while RunPumpingMessages also dispatches this thread's window messages as it waits. Both
 * hand the process to Finish, which either reads the exit code or terminates the process, and then
 * closes both handles. 0xBADBAD reports a start that failed, and 0xDEADBEEF a time-out.
 */
#include "test_support.h"

namespace lading_test {

std::string ProgramFolder() {
  char path[MAX_PATH];
  DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  // n is the length GetModuleFileNameA copied. Keeping up to and including the last backslash
  // turns "C:\t\run.exe" into "C:\t\".
  std::string s(path, n);
  return s.substr(0, s.find_last_of('\\') + 1);
}

bool StartProcess(const std::string& commandLine, PROCESS_INFORMATION* process) {
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  *process = {};
  // CreateProcessA takes a writable command-line buffer, so it gets a private copy rather than the
  // caller's const string.
  std::string mutableLine = commandLine;
  return CreateProcessA(nullptr, &mutableLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &si, process) != 0;
}

namespace {

DWORD Finish(PROCESS_INFORMATION& pi, bool ended) {
  // On the time-out path the code stays 0xDEADBEEF. The wait of up to 5 s lets the killed process
  // end before its handles are closed.
  DWORD code = 0xDEADBEEFu;
  if (ended) {
    GetExitCodeProcess(pi.hProcess, &code);
  } else {
    TerminateProcess(pi.hProcess, 0xDEADBEEFu);
    WaitForSingleObject(pi.hProcess, 5000);
  }
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return code;
}

}  // namespace

DWORD RunAndWait(const std::string& commandLine, DWORD timeoutMs) {
  PROCESS_INFORMATION pi;
  if (!StartProcess(commandLine, &pi)) return 0xBADBADu;
  return Finish(pi, WaitForSingleObject(pi.hProcess, timeoutMs) == WAIT_OBJECT_0);
}

DWORD RunPumpingMessages(const std::string& commandLine, DWORD timeoutMs) {
  PROCESS_INFORMATION pi;
  if (!StartProcess(commandLine, &pi)) return 0xBADBADu;
  DWORD start = GetTickCount();
  for (;;) {
    // Unsigned subtraction keeps elapsed right even when GetTickCount wraps. The check that
    // follows keeps timeoutMs - elapsed from going below zero.
    DWORD elapsed = GetTickCount() - start;
    if (elapsed >= timeoutMs) return Finish(pi, false);
    // WAIT_OBJECT_0 means the process ended. Any other return, such as queued input, drains the
    // message queue and loops to wait again for what time is left.
    DWORD r = MsgWaitForMultipleObjects(1, &pi.hProcess, FALSE, timeoutMs - elapsed, QS_ALLINPUT);
    if (r == WAIT_OBJECT_0) return Finish(pi, true);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
}

void RemoveFolderTree(const std::string& path) {
  std::string folder = path;
  // Dropping a final backslash keeps the "\*" and "\" joins below from doubling it.
  if (!folder.empty() && folder.back() == '\\') folder.pop_back();
  WIN32_FIND_DATAA data;
  HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &data);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      std::string name = data.cFileName;
      if (name == "." || name == "..") continue;
      std::string item = folder + "\\" + name;
      if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveFolderTree(item);
      } else {
        // Clearing the attributes first lets DeleteFileA remove read-only files.
        SetFileAttributesA(item.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(item.c_str());
      }
    } while (FindNextFileA(search, &data));
    FindClose(search);
  }
  // This removes the folder once it is empty; failures here are not reported.
  RemoveDirectoryA(folder.c_str());
}

}  // namespace lading_test
