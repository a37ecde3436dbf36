/*
 * Helpers for Windows tests: finding the folder of the running test program, running a child
 * command line to its end for its exit code, and creating a new temporary folder.
 */
#include "test_support.h"

namespace lading_test {

std::string ProgramFolder() {
  char path[MAX_PATH];
  DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string s(path, n);
  // Keeps everything up to and including the last backslash.
  return s.substr(0, s.find_last_of('\\') + 1);
}

DWORD RunAndWait(const std::string& commandLine, DWORD timeoutMs) {
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi = {};
  // CreateProcessA may write into its command-line buffer, so it gets a mutable copy.
  std::string mutableLine = commandLine;
  if (!CreateProcessA(nullptr, &mutableLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
    return 0xBADBADu;
  DWORD code = 0xDEADBEEFu;
  if (WaitForSingleObject(pi.hProcess, timeoutMs) == WAIT_OBJECT_0) {
    GetExitCodeProcess(pi.hProcess, &code);
  } else {
    // A timed-out child is killed and 0xDEADBEEF is returned; 0xBADBAD means it never started.
    TerminateProcess(pi.hProcess, 0xDEADBEEFu);
    WaitForSingleObject(pi.hProcess, 5000);
  }
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return code;
}

std::string MakeTempFolder(const char* tag) {
  static int counter = 0;
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  for (;;) {
    // The process id and the growing counter keep names apart between parallel test processes;
    // when creation fails, the next number is tried.
    std::string folder = std::string(temp) + "lt_" + tag + "_" + std::to_string(GetCurrentProcessId()) +
                         "_" + std::to_string(++counter);
    if (CreateDirectoryA(folder.c_str(), nullptr)) return folder + "\\";
  }
}

}  // namespace lading_test
