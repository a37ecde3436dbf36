// Entries whose destination the installation cannot handle safely fail with an outcome naming
// them instead of touching another file or recording what the uninstaller would refuse: a
// path too long for its buffer, a path the uninstall log cannot hold, and an OnlyIfAbsent
// destination whose look-up fails for a reason that proves nothing.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "e2e_package.h"
#include "formats/package_format.h"
#include "install/extraction/install_silently.h"
#include "install_extract_loaded.h"
#include "install_support.h"

namespace {

using lading::gState;
using lading_test::PackageFile;
using lading_test::ReadFileBytes;

class RefusedDestinations : public lading_test::LoadedPackage {
 protected:
  void SetUp() override {
    LoadedPackage::SetUp();
    work_ = lading_test::MakeTempFolder("refused");
    target_ = work_ + "app\\";
    package_.folder = target_.substr(0, target_.size() - 1);
  }
  // Installs a package of one ordinary file and `file`.
  void Install(const PackageFile& file) {
    package_.files = {{"a.txt", "alpha"}, file};
    ASSERT_TRUE(Load(lading_test::WriteSetupProgram(package_, work_)));
    lading::InstallSilently();
  }
  std::string work_, target_;
  lading_test::TestPackage package_;
};

// "x.ini.default" in a folder so long that the path would be cut to "...\x.ini": the user's
// x.ini there must not be replaced or deleted.
TEST_F(RefusedDestinations, APathTooLongForItsBufferIsRefusedNotCut) {
  size_t room = 259 - target_.size() - std::string("\\x.ini").size();
  std::string folder = std::string(room, 'd');
  CreateDirectoryA(target_.c_str(), nullptr);
  CreateDirectoryA((target_ + folder).c_str(), nullptr);
  std::string cut = target_ + folder + "\\x.ini";
  ASSERT_EQ(cut.size(), 259u);
  lading_test::WriteText(cut, "the user's settings");
  PackageFile defaults{folder + "\\x.ini.default", "defaults"};
  Install(defaults);
  EXPECT_EQ(gState.outcomeCode, 17);
  EXPECT_EQ(std::string(gState.currentFilePath), defaults.name);
  EXPECT_EQ(ReadFileBytes(cut), "the user's settings");
}

TEST_F(RefusedDestinations, APathTheUninstallLogCannotHoldIsRefused) {
  struct Case { const char* what; PackageFile file; std::string named; };
  PackageFile rootOfDrive{"x.txt", "x"};
  rootOfDrive.destinationKind = 8;
  rootOfDrive.customFolder = "\\lading_refused_" + std::to_string(GetCurrentProcessId());
  PackageFile slash{"sub/x.txt", "x"};
  slash.destinationKind = 4;
  const Case cases[] = {
      {"a folder on the current drive's root", rootOfDrive, rootOfDrive.customFolder + "\\x.txt"},
      {"a name with a slash", slash, target_ + "sub/x.txt"},
  };
  for (const Case& c : cases) {
    Install(c.file);
    EXPECT_EQ(gState.outcomeCode, 17) << c.what;
    EXPECT_EQ(std::string(gState.currentFilePath), c.named) << c.what;
    EXPECT_FALSE(lading_test::PathExists(c.named)) << c.what;
    Unload();
  }
}

// GetFileAttributes fails with ERROR_INVALID_NAME for a name with "?" in it: that says nothing
// about a file being there, so the entry fails instead of being counted as kept.
TEST_F(RefusedDestinations, AnOnlyIfAbsentLookUpThatFailsForAnotherReasonFails) {
  PackageFile kept{"odd?.ini", "defaults"};
  kept.flags = lading::OnlyIfAbsent;
  Install(kept);
  EXPECT_EQ(gState.outcomeCode, 1000);
  EXPECT_EQ(gState.systemErrorCode, static_cast<lading::u32>(ERROR_INVALID_NAME));
  EXPECT_EQ(std::string(gState.currentFilePath), target_ + "odd?.ini");
}

}  // namespace
