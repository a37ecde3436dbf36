// The helper programs that other tests rely on: if these are wrong, every test built on them
// proves nothing.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "test_support.h"
#include "file_test_support.h"
#include "temp_folder.h"

using namespace lading_test;

namespace {

// Polls every 50 ms until the path exists, giving false once `timeoutMs` has passed without it.
bool WaitForFile(const std::string& path, DWORD timeoutMs) {
  for (DWORD waited = 0; waited < timeoutMs; waited += 50) {
    if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES) return true;
    Sleep(50);
  }
  return false;
}

}  // namespace

TEST(TestPrograms, DialogAnswererRecordsTheBoxAndPressesTheButton) {
  std::string folder = MakeTempFolder("answer");
  std::string out = folder + "answer.txt";
  PROCESS_INFORMATION pi;
  // The answerer gets this process's id, button 7 (IDNO), the file that receives the box's caption
  // and text, and a 20000 ms limit; it must be started before the box appears, because this thread
  // blocks in MessageBoxA until the answerer presses the button.
  std::string line = "\"" + ProgramFolder() + "dialog_answerer.exe\" " +
                     std::to_string(GetCurrentProcessId()) + " 7 \"" + out + "\" 20000";
  ASSERT_TRUE(StartProcess(line, &pi));
  int answer = MessageBoxA(nullptr, "Overwrite the file?", "Answer test", MB_YESNO | MB_ICONQUESTION);
  WaitForSingleObject(pi.hProcess, 20000);
  // If GetExitCodeProcess fails, 99 stays and the check for 0 fails.
  DWORD code = 99;
  GetExitCodeProcess(pi.hProcess, &code);
  CloseHandle(pi.hProcess);
  CloseHandle(pi.hThread);
  EXPECT_EQ(code, 0u);
  EXPECT_EQ(answer, IDNO);
  EXPECT_EQ(lading_test::ReadWholeText(out), "Answer test\nOverwrite the file?\n");
}

TEST(TestPrograms, FileLockerHoldsTheFileUntilReleased) {
  std::string folder = MakeTempFolder("lock");
  std::string path = folder + "held.dll";
  PROCESS_INFORMATION pi;
  ASSERT_TRUE(StartProcess("\"" + ProgramFolder() + "file_locker.exe\" \"" + path + "\" 30", &pi));
  // The ".locked" marker means the locker has the file open; opening it earlier could still
  // succeed.
  ASSERT_TRUE(WaitForFile(path + ".locked", 20000));
  // This open fails even though it allows others to read and write, so the sharing violation comes
  // from the locker's handle.
  HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, 0, nullptr);
  EXPECT_EQ(h, INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  // Creating ".release" lets the locker close the file and exit.
  std::ofstream(path + ".release").put('x');
  EXPECT_EQ(WaitForSingleObject(pi.hProcess, 20000), WAIT_OBJECT_0);
  CloseHandle(pi.hProcess);
  CloseHandle(pi.hThread);
  // Share mode 0 succeeds only when no other handle to the file is open.
  h = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_NE(h, INVALID_HANDLE_VALUE);
  if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
}
