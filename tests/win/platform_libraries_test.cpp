// Libraries that a Windows version may lack: when the load or the look-up fails (the library
// group of the fault plan), the engine takes the path of a Windows without them.
#include <gtest/gtest.h>
#include <windows.h>

#include "core/install_state.h"
#include "install/checks/disk_free.h"
#include "install/checks/disk_space.h"
#include "platform/fault_injection.h"
#include "platform/system_calls.h"
#include "startup/lifecycle.h"

namespace {

using lading::FaultSite;
using lading::gState;

// A Windows without RichEdit 2.0 (Windows 95 as shipped): the table's loader is swapped for one
// that has no RICHED20.DLL.
TEST(MissingLibraries, WithoutRichEdit20TheEngineUsesRichEdit10) {
  void* instance = GetModuleHandleA(nullptr);
  lading::ResetInstallState(&gState);
  lading::gSystemCalls.openLibrary = [](const char* name) -> lading::LibraryHandle {
    if (lstrcmpiA(name, "RICHED20.DLL") == 0) return nullptr;
    return lading::kRealSystemCalls.openLibrary(name);
  };
  ASSERT_TRUE(lading::Initialise(instance));
  EXPECT_FALSE(gState.richEdit20);
  EXPECT_NE(gState.richEditModule, nullptr) << "RICHED32.DLL was loaded instead";
  lading::Shutdown();
  EXPECT_EQ(gState.richEditModule, nullptr);

  lading::RestoreSystemCalls();
  ASSERT_TRUE(lading::Initialise(instance));
  EXPECT_TRUE(gState.richEdit20);
  lading::Shutdown();
  lading::ResetInstallState(&gState);
}

// Without GetDiskFreeSpaceExA (the first Windows 95), the free space comes from
// GetDiskFreeSpaceA; it is never reported unknown while the drive answers.
TEST(MissingLibraries, WithoutTheExtendedFreeSpaceCallTheOlderOneAnswers) {
  char windows[MAX_PATH];
  ASSERT_GT(GetWindowsDirectoryA(windows, MAX_PATH), 0u);
  struct Case {
    const char* what;
    lading::u32 failedCall;  // 1: loading kernel32, 2: looking up the call
  };
  const Case cases[] = {{"kernel32 not loaded", 1}, {"no GetDiskFreeSpaceExA", 2}};
  for (const Case& c : cases) {
    lading::FailCall(FaultSite::Library, c.failedCall, ERROR_PROC_NOT_FOUND);
    lading::u32 clusterKB = 0;
    lading::i32 free = lading::DiskFreeKB(windows, &clusterKB);
    EXPECT_TRUE(lading::FaultHappened(FaultSite::Library)) << c.what;
    EXPECT_NE(free, lading::kFreeSpaceUnknown) << c.what;
    EXPECT_GE(clusterKB, 1u) << c.what;
  }
  lading::ResetFaults();
}

}  // namespace
