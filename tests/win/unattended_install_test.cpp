// Unattended installations of real setup programs: /Q with no window at all, /P with the
// progress page alone, the defaults that stand in for answers, the folder of /I, the log of /L
// and the exit codes in both conventions (/E). The driver watches every window of the process.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "e2e_package.h"
#include "file_test_support.h"
#include "install_support.h"
#include "temp_folder.h"
#include "test_support.h"
#include "wizard_driver.h"
#include "wizard_look.h"

using namespace lading_test;

namespace {

constexpr int kCancel = 2;
constexpr DWORD kRestartPending = static_cast<DWORD>(-2), kUnusable = static_cast<DWORD>(-1);
const char kInstalling[] = "Installing the product";

class UnattendedInstall : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = MakeTempFolder("unattended");
    look_ = WizardLook();
    shape_.product = "Lading Unattended " + std::to_string(GetCurrentProcessId());
    shape_.folder = folder_ + "installed";
    shape_.uninstaller = false;
    shape_.settings = &look_;
    // Welcome, folder, confirmation, progress, finish: the pages that a person goes through.
    shape_.pageSequence = {0, 3, 4, 5, 6};
    shape_.sections = WizardTexts();
    Section(5) = {"Installing", "Please wait", kInstalling, "The files are copied."};
    Section(7)[13] = "The installation is in progress. Do you want to stop it?";
    shape_.files = {{"readme.txt", "Read me first.\r\n"},
                    {"bin\\app.dll", SeededContent(200000, 7)}};
  }
  std::vector<std::string>& Section(int number) {
    for (auto& section : shape_.sections)
      if (section.first == number) return section.second;
    return shape_.sections.front().second;
  }
  std::string WriteSetup() { return WriteSetupProgram(shape_, folder_); }
  void ExpectFilesIn(const std::string& folder) {
    for (const PackageFile& f : shape_.files)
      EXPECT_TRUE(ReadWholeText(folder + "\\" + f.name) == f.content) << folder << f.name;
  }
  // Runs `setup` with `arguments` to its end; the classes of the windows seen on the way.
  DWORD Run(const std::string& setup, const std::string& arguments,
            std::vector<std::string>* windows) {
    WizardDriver d;
    if (!d.Start(setup, arguments)) return 0xDEAD;
    return d.WaitForExitNotingWindows(windows);
  }

  std::string folder_;
  lading::writer::SetupSettings look_;
  TestPackage shape_;
};

TEST_F(UnattendedInstall, QuietCreatesNoWindowAndInstallsEveryFile) {
  const std::string setup = WriteSetup();
  for (const char* arguments : {"/Q", "/Q /E", "-q"}) {
    SCOPED_TRACE(arguments);
    RemoveFolderTree(folder_ + "installed");
    std::vector<std::string> windows;
    EXPECT_EQ(Run(setup, arguments, &windows), 0u);
    EXPECT_TRUE(windows.empty()) << windows.front();
    ExpectFilesIn(folder_ + "installed");
  }
}

TEST_F(UnattendedInstall, PassiveShowsTheProgressPageAlone) {
  for (int i = 0; i < 8; ++i)
    shape_.files.push_back(
        {"data\\part" + std::to_string(i) + ".bin", SeededContent(2 << 20, 20 + i)});
  WizardDriver d;
  ASSERT_TRUE(d.Start(WriteSetup(), "/P /E"));
  ASSERT_TRUE(d.WaitForWizard());
  std::vector<std::string> pages;
  while (d.Running()) {
    HWND page = d.PageDialog();
    std::string first = page ? d.Read(page, 1000).text : "";
    if (!first.empty() && (pages.empty() || pages.back() != first)) pages.push_back(first);
    Sleep(5);
  }
  EXPECT_EQ(d.WaitForExit(0), 0u);
  EXPECT_EQ(pages, std::vector<std::string>{kInstalling});
  ExpectFilesIn(folder_ + "installed");
}

// Cancel on the passive progress page stops at once: nobody is asked whether to stop.
TEST_F(UnattendedInstall, PassiveCancelStopsWithoutAQuestion) {
  // Enough data that the installation is still running when the page has been found and its
  // Cancel pressed, also on a busy machine.
  for (int i = 0; i < 24; ++i)
    shape_.files.push_back(
        {"data\\part" + std::to_string(i) + ".bin", SeededContent(2 << 20, 40 + i)});
  const std::string setup = WriteSetup();
  struct Case { const char* arguments; DWORD exitCode; };
  for (const Case& c : {Case{"/P", 15}, Case{"/P /E", 1602}}) {
    SCOPED_TRACE(c.arguments);
    RemoveFolderTree(folder_ + "installed");
    WizardDriver d;
    ASSERT_TRUE(d.Start(setup, c.arguments));
    ASSERT_TRUE(d.WaitForWizard());
    ASSERT_TRUE(d.Press(kCancel));
    std::vector<std::string> windows;
    EXPECT_EQ(d.WaitForExitNotingWindows(&windows), c.exitCode);
    EXPECT_FALSE(PathExists(folder_ + "installed\\data\\part23.bin"));
    EXPECT_TRUE(WorkFilesIn(folder_).empty());
  }
}

// The package asks for a restart (text 6.9): nobody is asked, Windows is not restarted, and
// the exit code says that a restart is due.
TEST_F(UnattendedInstall, PendingRestartIsAnExitCode) {
  Section(6).resize(10);
  Section(6)[9] = "restart";
  const std::string setup = WriteSetup();
  struct Case { const char* arguments; DWORD exitCode; };
  const Case cases[] = {{"/Q", kRestartPending}, {"/Q /E", 3010}, {"/P /E", 3010}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    std::vector<std::string> windows;
    EXPECT_EQ(Run(setup, c.arguments, &windows), c.exitCode);
    // A quiet run shows no restart dialog, nor any other window.
    if (c.arguments[1] == 'Q') EXPECT_TRUE(windows.empty()) << windows.front();
    ExpectFilesIn(folder_ + "installed");
  }
}

TEST_F(UnattendedInstall, FailuresMapAsTheTableSays) {
  PackageFile damaged{"damaged.bin", SeededContent(5000, 3)};
  damaged.wrongChecksum = true;
  TestPackage good = shape_;
  shape_.files.push_back(damaged);
  const std::string damagedSetup = WriteSetup();
  // The engine without a package.
  const std::string bare = folder_ + "bare.exe";
  ASSERT_TRUE(CopyFileA((ProgramFolder() + "engine.exe").c_str(), bare.c_str(), FALSE));
  struct Case { const char* what; std::string setup; const char* arguments; DWORD exitCode; };
  const Case cases[] = {
      {"a damaged file is refused: its outcome", damagedSetup, "/Q", 21},
      {"a damaged file is refused: failure", damagedSetup, "/Q /E", 1603},
      {"a damaged file with /R is installed", damagedSetup, "/R /Q /E", 0},
      {"no package", bare, "/Q", kUnusable},
      {"no package: invalid", bare, "/Q /E", 1620},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RemoveFolderTree(folder_ + "installed");
    std::vector<std::string> windows;
    EXPECT_EQ(Run(c.setup, c.arguments, &windows), c.exitCode);
    EXPECT_TRUE(windows.empty()) << windows.front();
  }
}

TEST_F(UnattendedInstall, AnotherInstanceOfTheSameSetupRunning) {
  const std::string setup = WriteSetup();
  WizardDriver first;
  ASSERT_TRUE(first.Start(setup));
  ASSERT_TRUE(first.WaitForWizard());
  std::vector<std::string> windows;
  EXPECT_EQ(Run(setup, "/Q /E", &windows), 1618u);
  EXPECT_EQ(Run(setup, "/Q", &windows), 0u);
  EXPECT_FALSE(PathExists(folder_ + "installed\\readme.txt"));
}

// /I wins over the package's folder and over the folder an earlier installation recorded.
TEST_F(UnattendedInstall, FolderOverrideWins) {
  shape_.folderKey = "Software\\Lading Unattended " + std::to_string(GetCurrentProcessId());
  shape_.folderValue = "Folder";
  const std::string recorded = folder_ + "recorded";
  CreateDirectoryA(recorded.c_str(), nullptr);
  HKEY key;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, shape_.folderKey.c_str(), 0, nullptr, 0,
                            KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  RegSetValueExA(key, "Folder", 0, REG_SZ, reinterpret_cast<const BYTE*>(recorded.c_str()),
                 static_cast<DWORD>(recorded.size() + 1));
  RegCloseKey(key);
  const std::string setup = WriteSetup();
  std::vector<std::string> windows;
  // Without /I the recorded folder is taken: the row that shows the registry value is read.
  EXPECT_EQ(Run(setup, "/Q", &windows), 0u);
  ExpectFilesIn(recorded);
  const std::string chosen = folder_ + "chosen dir\\My-App";
  EXPECT_EQ(Run(setup, "/Q /I \"" + chosen + "\"", &windows), 0u);
  ExpectFilesIn(chosen);
  EXPECT_FALSE(PathExists(folder_ + "installed"));
  RegDeleteKeyA(HKEY_CURRENT_USER, shape_.folderKey.c_str());
}

TEST_F(UnattendedInstall, LogNamesEveryFileAndTheExitCode) {
  const std::string log = folder_ + "setup log.txt";
  std::vector<std::string> windows;
  const std::string setup = WriteSetup();
  EXPECT_EQ(Run(setup, "/Q /E /L \"" + log + "\"", &windows), 0u);
  const std::string target = folder_ + "installed\\";
  EXPECT_EQ(ReadWholeText(log), "setup: " + setup + "\r\n" +
                                    "installed: " + target + "readme.txt\r\n" +
                                    "installed: " + target + "bin\\app.dll\r\n" +
                                    "folder: " + target + "\r\n" +
                                    "outcome: 0\r\n" +
                                    "restart: 0\r\n" +
                                    "exit code: 0\r\n");
}

}  // namespace
