// engine.exe with packages appended, run as a process: the exit codes of the ways a run can
// end before the wizard.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "formats/package_format.h"
#include "test_support.h"
#include "wizard_driver.h"
#include "writer/chunks.h"
#include "writer/file_table.h"
#include "writer/language_record.h"
#include "writer/settings_record.h"
#include "writer/setup_file.h"
#include "file_test_support.h"
#include "temp_folder.h"

using namespace lading_test;
using namespace lading::writer;

namespace {

constexpr DWORD kFailed = static_cast<DWORD>(-1);

// A minimal package: settings, one language with its messages, a one-file table, a payload.
std::vector<Bytes> Records(uint32_t installedKeyRoot = 0, const std::string& installedKey = "") {
  SetupSettings settings;
  settings.frameWidth = 500;
  settings.frameHeight = 360;
  settings.installedKeyRoot = installedKeyRoot;
  settings.installedKey = installedKey;
  LanguageRecord language;
  language.languageName = "English";
  language.defaultFolder = "C:\\Lading Test";
  language.pageSequence = {0, 5, 6};
  TextSection messages(36);
  messages[0] = "Startup test";
  messages[31] = "This setup file is damaged.";
  language.sections[7] = messages;
  FileEntry entry;
  entry.flags = lading::PlatformBits;
  entry.strings[0] = "a.txt";
  entry.size = 3;
  return {EncodeCompressedChunk(lading::SettingsChunk, EncodeSettings(settings), Method::Zlib),
          EncodeCompressedChunk(lading::LanguageChunk, EncodeLanguageRecord(language), Method::Zlib),
          EncodeCompressedChunk(lading::FileTableChunk, EncodeFileTable({entry}), Method::Zlib)};
}

Bytes Payload() { return StoreFile(Bytes{'a', 'b', 'c'}, Method::Zlib).data; }

class StartupPackageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = MakeTempFolder("pkg");
    engine_ = lading_test::ReadWholeFile(ProgramFolder() + "engine.exe");
    ASSERT_GT(engine_.size(), 1020u);
  }
  // Writes `name` in the test folder and returns its path.
  std::string Write(const std::string& name, const Bytes& bytes) {
    lading_test::WriteWholeFile(folder_ + name, bytes);
    return folder_ + name;
  }
  Bytes Setup(const std::vector<Bytes>& records) {
    return AssembleSetup(engine_, records, Payload()).setup;
  }
  DWORD Run(const std::string& path, const std::string& arguments = "") {
    return RunAndWait("\"" + path + "\"" + (arguments.empty() ? "" : " " + arguments));
  }
  // Runs the setup and answers its first message box with OK; returns the exit code and
  // leaves the box's caption and text in `shown`.
  DWORD RunAnsweringOk(const std::string& path, const std::string& arguments, std::string* shown) {
    std::string answer = folder_ + "answer.txt";
    DeleteFileA(answer.c_str());
    PROCESS_INFORMATION setup;
    if (!StartProcess("\"" + path + "\" " + arguments, &setup)) return 0xBADBADu;
    RunAndWait("\"" + ProgramFolder() + "dialog_answerer.exe\" " + std::to_string(setup.dwProcessId) +
               " 1 \"" + answer + "\" 20000");
    WaitForSingleObject(setup.hProcess, 20000);
    DWORD code = 0xDEADBEEFu;
    GetExitCodeProcess(setup.hProcess, &code);
    CloseHandle(setup.hProcess);
    CloseHandle(setup.hThread);
    *shown = lading_test::ReadWholeText(answer);
    return code;
  }

  std::string folder_;
  Bytes engine_;
};

TEST_F(StartupPackageTest, ACompletePackageLoadsAndShowsTheWizard) {
  // The package has no button bar: closing the main window ends the wizard at once.
  WizardDriver wizard;
  ASSERT_TRUE(wizard.Start(Write("setup.exe", Setup(Records()))));
  ASSERT_TRUE(wizard.WaitForMainWindow());
  PostMessageA(wizard.MainWindow(), WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_EQ(wizard.WaitForExit(), 0u);
}

TEST_F(StartupPackageTest, DamagedOrMissingPackagesEndWithMinusOne) {
  Bytes good = Setup(Records());
  // The same package with its magic moved to offset 200000: no setup program any more.
  Bytes tooFar(good.begin(), good.begin() + engine_.size());
  tooFar.resize(200000, 0);
  tooFar.insert(tooFar.end(), good.begin() + engine_.size(), good.end());
  struct Case { const char* name; Bytes bytes; };
  const Case cases[] = {
      {"magic_too_far.exe", tooFar},
      {"cut_in_records.exe", Bytes(good.begin(), good.begin() + engine_.size() + 40)},
      {"no_language.exe", Setup({Records()[0]})},
  };
  for (const Case& c : cases) EXPECT_EQ(Run(Write(c.name, c.bytes)), kFailed) << c.name;
}

TEST_F(StartupPackageTest, AnIncompletePayloadShowsMessage31AndEndsWithMinusOne) {
  Bytes good = Setup(Records());
  std::string shown;
  EXPECT_EQ(RunAnsweringOk(Write("short.exe", Bytes(good.begin(), good.end() - 1)), "", &shown), kFailed);
  EXPECT_EQ(shown, "Startup test\nThis setup file is damaged.\n");
}

TEST_F(StartupPackageTest, TheAfterRestartCopyMustBeExactlyThePackagePrefix) {
  Bytes good = Setup(Records());
  // The continuation copy holds the engine and the records up to the payload's size field.
  size_t prefix = good.size() - Payload().size();
  std::string copy = Write("continuation.exe", Bytes(good.begin(), good.begin() + prefix));
  std::string complete = Write("complete.exe", good);
  EXPECT_EQ(Run(copy, "/B1"), 0u);
  EXPECT_EQ(Run(copy, "/B2"), kFailed);  // the package has no second language
  std::string shown;  // a complete file is no continuation copy: it counts as damaged
  EXPECT_EQ(RunAnsweringOk(complete, "/B1", &shown), kFailed);
  EXPECT_EQ(shown, "Startup test\nThis setup file is damaged.\n");
}

TEST_F(StartupPackageTest, InstalledCheckReadsTheKeyOfThePackage) {
  HKEY key;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Lading Startup Test", 0, nullptr, 0,
                            KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  RegCloseKey(key);
  std::string path = Write("installed.exe", Setup(Records(0x80000001, "Software\\Lading Startup Test")));
  // A run that shows the wizard does not end unattended: 0 here means none was shown.
  EXPECT_EQ(Run(path, "/A"), 0u);
  RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Lading Startup Test");
  WizardDriver wizard;
  ASSERT_TRUE(wizard.Start(path, "/A"));
  EXPECT_TRUE(wizard.WaitForMainWindow());
  PostMessageA(wizard.MainWindow(), WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_EQ(wizard.WaitForExit(), 0u);
  // /A reads the package first: a file without one fails even when the key would be found.
  EXPECT_EQ(Run(Write("nopackage.exe", engine_), "/A"), kFailed);
}

}  // namespace
