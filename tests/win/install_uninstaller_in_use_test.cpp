// An uninstaller that is in use at its destination (another language's uninstaller of the
// product, still running) is replaced at the next start of Windows by its work file: the log
// of this installation must be in that work file, which is the uninstaller after the restart.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "e2e_package.h"
#include "formats/package_format.h"
#include "install/extraction/install_silently.h"
#include "install_extract_loaded.h"
#include "install_support.h"
#include "uninstaller_log_read_back.h"

namespace {

using lading::gState;
using lading_test::ReadFileBytes;

class UninstallerInUse : public lading_test::LoadedPackage {
 protected:
  void SetUp() override {
    LoadedPackage::SetUp();
    work_ = lading_test::MakeTempFolder("in_use");
    target_ = work_ + "app\\";
    package_.folder = target_.substr(0, target_.size() - 1);
    package_.product = "Lading In Use " + std::to_string(GetCurrentProcessId());
    package_.languageFlags = lading::RegisterForRemoval;
    package_.files = {{"a.txt", "alpha"}, {"bin\\b.txt", "beta"}};
  }
  void TearDown() override {
    RegDeleteKeyA(HKEY_LOCAL_MACHINE,
                  ("Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" +
                   package_.product).c_str());
    LoadedPackage::TearDown();
  }
  std::string work_, target_;
  lading_test::TestPackage package_;
};

TEST_F(UninstallerInUse, TheLogGoesIntoTheFileThatReplacesItAtTheRestart) {
  CreateDirectoryA(target_.c_str(), nullptr);
  std::string uninstaller = target_ + "uninstall.exe";
  lading_test::WriteText(uninstaller, "the running uninstaller");
  lading_test::LockedFile running(uninstaller);
  ASSERT_TRUE(running.held());
  ASSERT_TRUE(Load(lading_test::WriteSetupProgram(package_, work_)));
  lading::InstallSilently();
  ASSERT_EQ(gState.outcomeCode, 0);
  EXPECT_EQ(gState.restartNeeded, 1);
  running.Release();
  EXPECT_EQ(ReadFileBytes(uninstaller), "the running uninstaller");

  lading_test::LogReadBack log = lading_test::ReadLogBack(target_ + "uninstall.$$A", target_);
  ASSERT_EQ(log.state, lading::LogState::Readable);
  EXPECT_EQ(log.groups, 1u);
  EXPECT_EQ(log.paths, (std::vector<std::string>{target_ + "a.txt", target_ + "bin\\b.txt"}));
  EXPECT_EQ(lading_test::RegistryValue(HKEY_LOCAL_MACHINE,
                                       "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" +
                                           package_.product,
                                       "UninstallString"),
            uninstaller + '\0');
}

}  // namespace
