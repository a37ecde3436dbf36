// Start-up without memory: when any of the start-up path buffers cannot be allocated, the run
// ends with -1 before it reads the package or opens a window.
#include <gtest/gtest.h>
#include <windows.h>

#include "core/install_state.h"
#include "platform/fault_injection.h"
#include "startup/lifecycle.h"
#include "startup/run_setup.h"

namespace {

using lading::FaultSite;
using lading::u32;

TEST(StartupWithoutMemory, AMissingStartUpBufferEndsTheRunWithMinusOne) {
  void* instance = GetModuleHandleA(nullptr);
  lading::ResetInstallState(&lading::gState);
  lading::ResetFaults();
  ASSERT_TRUE(lading::Initialise(instance));
  u32 requests = lading::CountedCalls(FaultSite::Memory);
  EXPECT_TRUE(lading::BuffersReady());
  lading::Shutdown();
  EXPECT_EQ(requests, 8u) << "one request for each start-up path buffer";
  for (u32 failed = 1; failed <= requests; ++failed) {
    lading::FailCall(FaultSite::Memory, failed, 1);
    EXPECT_EQ(lading::RunSetup(instance, "", SW_SHOWNORMAL), -1) << "failed request " << failed;
    EXPECT_TRUE(lading::FaultHappened(FaultSite::Memory)) << "failed request " << failed;
    EXPECT_EQ(lading::gState.sourcePath, nullptr) << "Shutdown released every buffer";
    EXPECT_EQ(lading::gState.uninstallerFolder, nullptr);
  }
  lading::ResetFaults();
  lading::ResetInstallState(&lading::gState);
}

}  // namespace
