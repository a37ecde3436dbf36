// Start-up behaviour of engine.exe seen from outside: single instance, /DEL, exit codes.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "core/name_hash.h"
#include "test_support.h"
#include "file_test_support.h"
#include "temp_folder.h"

using namespace lading_test;

namespace {

constexpr DWORD kNoPackage = static_cast<DWORD>(-1);
DWORD gAnswer;

LRESULT CALLBACK FakeSetupWindow(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == 0x8001 && wp == 1 && lp == 2) return gAnswer;
  return DefWindowProcA(w, m, wp, lp);
}

// A window of the setup programs' class in this process, answering the instance question
// with `answer`, as a running setup program would.
class RunningSetupWindow {
 public:
  explicit RunningSetupWindow(DWORD answer) {
    gAnswer = answer;
    WNDCLASSA wc = {};
    wc.lpfnWndProc = FakeSetupWindow;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "RavloClass";
    RegisterClassA(&wc);
    window_ = CreateWindowExA(0, "RavloClass", "running setup", WS_OVERLAPPEDWINDOW, 0, 0, 200,
                              100, nullptr, nullptr, wc.hInstance, nullptr);
  }
  ~RunningSetupWindow() {
    DestroyWindow(window_);
    UnregisterClassA("RavloClass", GetModuleHandleA(nullptr));
  }
  HWND window() const { return window_; }

 private:
  HWND window_;
};

std::string CopyEngineTo(const std::string& folder, const char* name) {
  std::string path = folder + name;
  CopyFileA((ProgramFolder() + "engine.exe").c_str(), path.c_str(), FALSE);
  return path;
}

// What the engine sees as its own path: the long full path Windows reports for the module.
std::string ModulePathAsStarted(const std::string& path) {
  char full[MAX_PATH];
  GetFullPathNameA(path.c_str(), MAX_PATH, full, nullptr);
  return full;
}

void SetWineVersionFor(const char* program, const char* version) {
  HKEY key;
  std::string sub = std::string("Software\\Wine\\AppDefaults\\") + program;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, sub.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            &key, nullptr),
            ERROR_SUCCESS);
  RegSetValueExA(key, "Version", 0, REG_SZ, reinterpret_cast<const BYTE*>(version),
                 static_cast<DWORD>(strlen(version) + 1));
  RegCloseKey(key);
}

}  // namespace

// One test for both cases: the engine asks only the first window of the class it finds, so
// two such windows in parallel test processes would answer each other's engines. Each case
// runs its own copy of the engine, so that engines started by other tests from the build
// folder never match the window either.
TEST(SingleInstance, OnlyASecondStartOfTheSameFileActivatesTheFirst) {
  {
    std::string engine = ModulePathAsStarted(CopyEngineTo(MakeTempFolder("single"), "single.exe"));
    RunningSetupWindow running(lading::NameHash(engine.c_str(), static_cast<lading::u32>(engine.size())));
    ASSERT_NE(running.window(), nullptr);
    // Without the running instance this engine would end with -1 (it carries no package).
    EXPECT_EQ(RunPumpingMessages("\"" + engine + "\""), 0u);
  }
  {
    std::string engine = ModulePathAsStarted(CopyEngineTo(MakeTempFolder("other"), "other.exe"));
    RunningSetupWindow running(lading::NameHash(engine.c_str(), static_cast<lading::u32>(engine.size())) + 1);
    EXPECT_EQ(RunPumpingMessages("\"" + engine + "\""), kNoPackage);
  }
}

TEST(DeleteSelf, NtFamilyQueuesTheProgramForDeletionAtRestart) {
  std::string folder = MakeTempFolder("delnt");
  std::string copy = CopyEngineTo(folder, "delnt.exe");
  SetWineVersionFor("delnt.exe", "winxp");
  EXPECT_EQ(RunAndWait("\"" + copy + "\" /DEL"), kNoPackage);
  HKEY key;
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "System\\CurrentControlSet\\Control\\Session Manager",
                          0, KEY_READ, &key),
            ERROR_SUCCESS);
  char value[8192] = {};
  DWORD size = sizeof value - 2, type = 0;
  LONG rc = RegQueryValueExA(key, "PendingFileRenameOperations", nullptr, &type,
                             reinterpret_cast<BYTE*>(value), &size);
  RegCloseKey(key);
  ASSERT_EQ(rc, ERROR_SUCCESS);
  // REG_MULTI_SZ pairs "\??\source", "" (an empty target means delete).
  std::string pending(value, size);
  EXPECT_NE(pending.find("delnt.exe"), std::string::npos);
}

TEST(DeleteSelf, Windows9xWritesANulLineIntoWininit) {
  std::string folder = MakeTempFolder("del98");
  std::string copy = CopyEngineTo(folder, "del98.exe");
  SetWineVersionFor("del98.exe", "win98");
  char windows[MAX_PATH];
  GetWindowsDirectoryA(windows, MAX_PATH);
  std::string wininit = std::string(windows) + "\\WININIT.INI";
  DeleteFileA(wininit.c_str());
  EXPECT_EQ(RunAndWait("\"" + copy + "\" /DEL"), kNoPackage);
  char shortPath[MAX_PATH];
  GetShortPathNameA(copy.c_str(), shortPath, MAX_PATH);
  std::string text = lading_test::ReadWholeText(wininit);
  EXPECT_NE(text.find("[Rename]"), std::string::npos) << text;
  EXPECT_NE(text.find(std::string("NUL=") + shortPath), std::string::npos) << text;
  EXPECT_EQ(text.find("xyz"), std::string::npos) << text;
  DeleteFileA(wininit.c_str());
}

TEST(WindowsVersion, EachVersionWineCanReportGivesItsClass) {
  struct Row { const char* wine; DWORD expected; };
  // Low bits: 1 = NT family, 2 = NT 4.
  const Row rows[] = {{"win95", 0x2000}, {"win98", 0x4000}, {"winme", 0x8000},
                      {"nt40", 0x10000 | 3}, {"win2k", 0x20000 | 1}, {"winxp", 0x40000 | 1}};
  std::string folder = MakeTempFolder("osclass");
  for (const Row& r : rows) {
    std::string name = std::string("osclass_") + r.wine + ".exe";
    CopyFileA((ProgramFolder() + "report_os_class.exe").c_str(), (folder + name).c_str(), FALSE);
    SetWineVersionFor(name.c_str(), r.wine);
    EXPECT_EQ(RunAndWait("\"" + folder + name + "\""), r.expected) << r.wine;
  }
}
