// The checks before copying under Windows: the required file, the destination folder (relative,
// UNC form, declined, impossible), free disk space, a file in use that must be replaced at
// once, and the removal of another language's installation by its uninstaller.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "install_test_support.h"
#include "install/checks/disk_free.h"
#include "install/checks/disk_space_check.h"
#include "install/checks/disk_space.h"
#include "install/checks/folder_checks.h"
#include "install/checks/other_languages.h"
#include "install/checks/start_installation.h"
#include "install/checks/required_file.h"
#include "install/checks/pre_installation_checks.h"
#include "install_support.h"
#include "file_test_support.h"
#include "temp_folder.h"

namespace {

using lading::gState;
using lading::i32;
using lading::u32;
using lading::u8;
using lading_test::TestEntry;

std::string CurrentFolder() {
  char path[MAX_PATH];
  GetCurrentDirectoryA(MAX_PATH, path);
  return path;
}

using lading_test::Lower;

// The current directory is saved because PrepareInstallFolder moves into the install folder. It is
// restored in TearDown. The 400-byte settings block starts all zero.
class ChecksUnderWindows : public lading_test::InstallStateFixture {
 protected:
  void SetUp() override {
    InstallStateFixture::SetUp();
    previous_ = CurrentFolder();
    folder_ = lading_test::MakeTempFolder("checks");
    settings_.assign(400, 0);
    gState.settings = settings_.data();
    gState.settingsSize = static_cast<u32>(settings_.size());
  }
  void TearDown() override {
    SetCurrentDirectoryA(previous_.c_str());
    InstallStateFixture::TearDown();
  }
  // The pattern's offset, 200, is written into the settings. The second half is cleared so the
  // pattern keeps a terminating zero; this holds only for patterns under 200 bytes.
  void RequireFile(const std::string& pattern) {
    lading::WriteU32(&settings_[lading::kSettingsRequiredFileAt], 200);
    memset(&settings_[200], 0, 200);
    memcpy(&settings_[200], pattern.c_str(), pattern.size());
  }
  // Message 0 supplies the dialog title and message 6 the question, as the expected dialog text
  // shows.
  void AskToCreate(const std::string& question) {
    lading_test::ProjectLanguage shape;
    shape.messages = lading_test::MessagesWith({{0, "Lading Setup"}, {6, question}});
    UseLanguage(shape);
  }

  std::string previous_, folder_;
  std::vector<u8> settings_;
};

TEST_F(ChecksUnderWindows, RequiredFileIsFoundByPatternWithFolderVariables) {
  lading_test::WriteText(folder_ + "disk1.tag", "1");
  std::string temp = folder_.substr(0, folder_.size() - 1);
  // name is the last component of folder_. The #TempDir# case finds the file only if folder_ sits
  // directly in the temp folder.
  std::string name = temp.substr(temp.find_last_of('\\') + 1);
  struct Case { std::string pattern; bool found; };
  const Case cases[] = {
      {folder_ + "disk1.tag", true},
      {folder_ + "disk?.t*", true},
      {"#TempDir#\\" + name + "\\disk1.tag", true},
      {folder_ + "disk2.tag", false},
  };
  for (const Case& c : cases) {
    RequireFile(c.pattern);
    // The flag is reset before every case so that each pattern is checked.
    gState.requiredFileChecked = false;
    EXPECT_EQ(lading::CheckRequiredFile(), c.found) << c.pattern;
  }
}

TEST_F(ChecksUnderWindows, RelativeFolderIsMadeAbsoluteAndCreatedWithoutAnEmptyQuestion) {
  SetCurrentDirectoryA(folder_.c_str());
  SetInstallFolder("relative\\sub\\");
  EXPECT_EQ(lading::PrepareInstallFolder(), 0);
  EXPECT_EQ(Lower(gState.installFolder), Lower(folder_ + "relative\\sub\\"));
  EXPECT_TRUE(lading_test::PathExists(folder_ + "relative\\sub"));
  // After preparation the current directory is the new install folder, without its final
  // backslash.
  EXPECT_EQ(Lower(CurrentFolder()), Lower(folder_ + "relative\\sub"));
}

TEST_F(ChecksUnderWindows, UncFolderIsCreatedBelowServerAndShareAfterYes) {
  // Wine has no network shares; the "\\?\" form of a local path has the same two leading names.
  std::string unc = "\\\\?\\" + folder_ + "deep\\er\\";
  AskToCreate("Create the folder?");
  SetInstallFolder(unc);
  lading_test::DialogAnswer answer(folder_, IDYES);
  EXPECT_EQ(lading::PrepareInstallFolder(), 0);
  EXPECT_TRUE(answer.Finish());
  EXPECT_EQ(answer.Shown(), "Lading Setup\nCreate the folder?\n");
  // The install folder keeps its "\\\\?\\" form as given.
  EXPECT_STREQ(gState.installFolder, unc.c_str());
  EXPECT_TRUE(lading_test::PathExists(folder_ + "deep\\er"));
}

TEST_F(ChecksUnderWindows, DecliningTheQuestionLeavesNoFolderAndShowsNothingElse) {
  AskToCreate("Create the folder?");
  SetInstallFolder(folder_ + "declined\\sub\\");
  lading_test::DialogAnswer answer(folder_, IDNO);
  EXPECT_EQ(lading::PrepareInstallFolder(), -1);
  EXPECT_TRUE(answer.Finish());
  EXPECT_FALSE(lading_test::PathExists(folder_ + "declined"));
  gState.folderChecked = false;
  // The required-file check is marked done, so the full checks come straight to the folder
  // question, which is declined again.
  gState.requiredFileChecked = true;
  lading_test::DialogAnswer again(folder_, IDNO);
  EXPECT_FALSE(lading::RunPreInstallationChecks());
  EXPECT_TRUE(again.Finish());
  EXPECT_EQ(gState.outcomeCode, -1);
}

TEST_F(ChecksUnderWindows, EmptyOrImpossibleFolderIsRejectedAndASinglePageCreatesNone) {
  lading_test::WriteText(folder_ + "afile", "not a folder");
  struct Case { const char* what; std::string folder; bool singlePage; i32 result; bool exists; };
  // An empty folder and a folder below an existing file both give 5. A single-page package gives 0
  // and creates nothing.
  const Case cases[] = {
      {"empty", "", false, 5, false},
      {"below a file", folder_ + "afile\\sub\\", false, 5, false},
      {"single-page package", folder_ + "shown\\only\\", true, 0, false},
  };
  for (const Case& c : cases) {
    SetInstallFolder(c.folder);
    gState.singlePagePackage = c.singlePage;
    EXPECT_EQ(lading::PrepareInstallFolder(), c.result) << c.what;
    if (!c.folder.empty()) EXPECT_EQ(lading_test::PathExists(c.folder), c.exists) << c.what;
  }
}

TEST(DiskFree, DriveCMatchesTheSystemsFigures) {
  ULARGE_INTEGER available, total, free;
  ASSERT_TRUE(GetDiskFreeSpaceExA("C:\\", &available, &total, &free));
  DWORD sectors = 0, bytes = 0, freeClusters = 0, clusters = 0;
  ASSERT_TRUE(GetDiskFreeSpaceA("C:\\", &sectors, &bytes, &freeClusters, &clusters));
  // The engine's figure is compared with the bytes available to the caller, in KB.
  uint64_t expected = available.QuadPart / 1024;
  u32 clusterKB = 0;
  // A folder that does not exist on drive C still gives drive C's figures.
  for (const char* path : {"C:\\", "C:\\windows\\system32\\", "c:\\no\\such\\folder"}) {
    i32 kb = lading::DiskFreeKB(path, &clusterKB);
    ASSERT_GT(kb, 0) << path;
    // Other programs write to the disk meanwhile: a little drift is allowed.
    EXPECT_NEAR(static_cast<double>(static_cast<u32>(kb)), static_cast<double>(expected), 65536.0)
        << path;
    // Cluster size in KB is rounded up: 8 sectors of 512 bytes give 4, and 1 sector of 512 bytes
    // gives 1.
    EXPECT_EQ(clusterKB, (sectors * bytes + 1023) / 1024) << path;
  }
  EXPECT_NEAR(static_cast<double>(lading::DiskFreeKB("C:\\", nullptr)),
              static_cast<double>(expected), 65536.0);
  // For an empty path the answer is kFreeSpaceUnknown and the cluster size reported is 1.
  EXPECT_EQ(lading::DiskFreeKB("", &clusterKB), lading::kFreeSpaceUnknown);
  EXPECT_EQ(clusterKB, 1u);
}

TEST_F(ChecksUnderWindows, FileInUseThatMustBeReplacedAtOnceStopsWithOutcome10) {
  SetInstallFolder(folder_);
  TestEntry held;
  held.name = "running.exe";
  held.flags |= lading::ReplaceAtOnce;
  held.size = 10;
  TestEntry free;
  free.name = "other.exe";
  free.flags |= lading::ReplaceAtOnce;
  // The free entry comes first, so the check must pass over it and stop at the held one.
  UseTable({free, held});
  lading_test::WriteText(folder_ + "other.exe", "free");
  lading_test::LockedFile lock(folder_ + "running.exe");
  ASSERT_TRUE(lock.held());
  EXPECT_EQ(lading::CheckDiskSpaceWith(lading::kFreeSpaceUnknown, 4), lading::kReplaceAtOnceInUse);
  EXPECT_STREQ(gState.currentFilePath, (folder_ + "running.exe").c_str());
  // The path and the folder flag are cleared so the full checks must find the held file again for
  // themselves.
  gState.currentFilePath[0] = 0;
  gState.folderChecked = false;
  EXPECT_FALSE(lading::RunPreInstallationChecks());
  EXPECT_EQ(gState.outcomeCode, 10);
  EXPECT_STREQ(gState.currentFilePath, (folder_ + "running.exe").c_str());
}

TEST_F(ChecksUnderWindows, OtherLanguagesUninstallerRunsWithXAndIsDeletedAfterwards) {
  std::string product = "LadingTest Product " + std::to_string(GetCurrentProcessId());
  std::string key = std::string(lading::kUninstallKeyPrefix) + product;
  std::string uninstaller = folder_ + "uninst.exe";
  // This helper program records its command line in a file next to itself, named after it with
  // ".args" added.
  ASSERT_TRUE(CopyFileA((lading_test::ProgramFolder() + "record_arguments.exe").c_str(),
                        uninstaller.c_str(), FALSE));
  HKEY handle;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                            nullptr, &handle, nullptr),
            ERROR_SUCCESS);
  // KeyCleanup removes the Uninstall key when the test ends, whether it passes or fails.
  lading_test::KeyCleanup cleanup(HKEY_LOCAL_MACHINE, key);
  RegSetValueExA(handle, "UninstallString", 0, REG_SZ,
                 reinterpret_cast<const BYTE*>(uninstaller.c_str()),
                 static_cast<DWORD>(uninstaller.size() + 1));
  RegCloseKey(handle);

  TestEntry uninstallerEntry;
  uninstallerEntry.name = "uninst.exe";
  uninstallerEntry.kindBits = lading::UninstallerEntry;
  lading_test::ProjectLanguage named;
  named.product = product;
  lading_test::ProjectLanguage unregistered;
  unregistered.product = product + " never installed";
  // Language 1 names a registered product and has its uninstaller run. Language 2's product has no
  // Uninstall key, so nothing runs for it.
  UseLanguage(named, 0);  // the current language is never removed
  UseTable({uninstallerEntry}, 0);
  UseLanguage(named, 1);
  UseTable({uninstallerEntry}, 1);
  UseLanguage(unregistered, 2);
  UseTable({uninstallerEntry}, 2);
  lading::RemoveOtherLanguageInstallations();
  std::string arguments = lading_test::ReadText(uninstaller + ".args");
  // The uninstaller is started with its quoted path and the /X switch.
  EXPECT_EQ(arguments, "\"" + uninstaller + "\" /X");
  EXPECT_FALSE(lading_test::PathExists(uninstaller)) << "deleted once it had ended";
}

}  // namespace
