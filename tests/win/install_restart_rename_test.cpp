// Deleting a file at the next start of Windows 9x (a "NUL=" line in WININIT.INI) with each
// single file or registry call failing in turn: the request is reported as accepted only when
// the line is in the list, and a failed request never leaves its placeholder line, which would
// rename the file instead of deleting it.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "core/install_state.h"
#include "install/replacement/replace_at_restart.h"
#include "install_support.h"
#include "temp_folder.h"
#include "platform/fault_injection.h"

namespace {

using lading::FaultSite;
using lading::u32;

struct Walk {
  std::string file, list, line, longLine;
  u32 accepted;
};

TEST(RestartRenameWalk, A9xDeletionIsAcceptedOnlyWithItsLineAndNeverLeavesAPlaceholder) {
  char windows[MAX_PATH];
  ASSERT_GT(GetWindowsDirectoryA(windows, MAX_PATH), 0u);
  Walk walk;
  walk.file = lading_test::MakeTempFolder("restart9x") + "gone.dll";
  lading_test::WriteText(walk.file, "in use");
  walk.list = std::string(windows) + "\\WININIT.INI";
  char shortPath[MAX_PATH];
  ASSERT_GT(GetShortPathNameA(walk.file.c_str(), shortPath, MAX_PATH), 0u);
  walk.line = std::string("NUL=") + shortPath;
  // Without its short form (the look-up failed) the name stands as it is.
  walk.longLine = "NUL=" + walk.file;
  lading::InstallState saved = lading::gState;
  lading::gState.ntFamily = false;
  for (FaultSite site : {FaultSite::File, FaultSite::Registry, FaultSite::Memory}) {
    walk.accepted = 0;
    u32 calls = lading::WalkFaults(
        site, ERROR_ACCESS_DENIED,
        [](void* context, u32 failed) {
          Walk* w = static_cast<Walk*>(context);
          DeleteFileA(w->list.c_str());
          bool accepted = lading::ReplaceAtRestart(nullptr, w->file.c_str());
          std::string text = lading_test::ReadText(w->list);
          std::string where = "failed call " + std::to_string(failed);
          if (failed == 0) EXPECT_TRUE(accepted);
          if (accepted) {
            ++w->accepted;
            EXPECT_TRUE(text.find(w->line) != std::string::npos ||
                        text.find(w->longLine) != std::string::npos)
                << where << ": " << text;
          }
          EXPECT_EQ(text.find("xyz="), std::string::npos) << where << ": " << text;
        },
        &walk);
    EXPECT_GE(calls, 1u);
    EXPECT_LE(walk.accepted, calls) << "some failed call must be reported";
  }
  DeleteFileA(walk.list.c_str());
  lading::gState = saved;
}

}  // namespace
