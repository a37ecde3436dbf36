// Unattended runs: the switches that ask for them, the answers that stand in for a person,
// the exit codes in both conventions, the folder of /I and the log of /L.
#include <gtest/gtest.h>

#include <stdio.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "install_test_support.h"
#include "messages/messages.h"
#include "messages/messages_native.h"
#include "startup/command_line.h"
#include "startup/exit_code.h"
#include "startup/unattended_run.h"
#include "temp_folder.h"

namespace lading {
namespace {

// Switches are matched without regard to case and may start with '-' as well as '/'. Quiet wins
// over passive in either order. The value of /I may follow with no blank, as in "/IC:\direct". /S
// writes its value into the buffer that sourcePath points at.
TEST(ParseCommandLine, UnattendedSwitches) {
  struct Case {
    const char* line;
    u8 mode;
    bool installerCodes, a, n;
    const char* folder;
    const char* log;
    const char* source;
  };
  const char* kOwn = "C:\\setup.exe";
  const Case cases[] = {
      {"/Q", kQuiet, false, false, false, "", "", kOwn},
      {"-q /e", kQuiet, true, false, false, "", "", kOwn},
      {"/P", kPassive, false, false, false, "", "", kOwn},
      {"/Q /P", kQuiet, false, false, false, "", "", kOwn},
      {"/P /Q", kQuiet, false, false, false, "", "", kOwn},
      {"/E/A", kInteractive, true, true, false, "", "", kOwn},
      {"/Q /I \"C:\\Program Files\\My-App\" /N", kQuiet, false, false, true,
       "C:\\Program Files\\My-App", "", kOwn},
      {"/I D:\\Apps /L \"C:\\logs\\setup log.txt\" /E", kInteractive, true, false, false,
       "D:\\Apps", "C:\\logs\\setup log.txt", kOwn},
      {"/IC:\\direct", kInteractive, false, false, false, "C:\\direct", "", kOwn},
      {"/S \"E:\\disc\\setup.exe\" /L E:\\x.log /P", kPassive, false, false, false, "",
       "E:\\x.log", "E:\\disc\\setup.exe"},
      // The rule of the other switches holds: a token that is no switch ends the line.
      {"/Q foo /E", kQuiet, false, false, false, "", "", kOwn},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    InstallState state;
    ResetInstallState(&state);
    char source[kPathCapacity];
    // sourcePath starts as the program's own path, so the cases without /S can check that it is
    // left as it was.
    strcpy(source, kOwn);
    state.sourcePath = source;
    ParseCommandLine(&state, c.line);
    EXPECT_EQ(state.unattendedMode, c.mode);
    EXPECT_EQ(state.installerExitCodes, c.installerCodes);
    EXPECT_EQ(state.skipIfInstalled, c.a);
    // /N is stored inverted: launchApplication stays true unless /N is given.
    EXPECT_EQ(state.launchApplication, !c.n);
    EXPECT_STREQ(state.folderOverride, c.folder);
    EXPECT_STREQ(state.logPath, c.log);
    EXPECT_STREQ(state.sourcePath, c.source);
  }
}

TEST(ParseCommandLine, WithoutTheSourceBufferTheSwitchesAfterS) {
  // Another instance was found: the buffer of /S is gone, but /E after it still counts.
  InstallState state;
  ResetInstallState(&state);
  // The quoted value holds a blank and must be taken as one token, or /E would never be reached.
  ParseCommandLine(&state, "/S \"D:\\a b\\setup.exe\" /E");
  EXPECT_TRUE(state.installerExitCodes);
}

// Each message style maps to the answer that stands in for a person. A request that nobody can
// meet unattended gets Cancel rather than a confirmation.
TEST(UnattendedAnswer, TheDefaultButtonOrCancel) {
  struct Case { const char* what; u32 style; i32 answer; };
  const Case cases[] = {
      {"notice", 0x40, kAnswerOk},
      {"OK only", 0x20, kAnswerOk},
      {"yes/no question", kQuestionStyle, kAnswerYes},
      {"yes/no, No by default", kQuestionStyle | kNoByDefault, kAnswerNo},
      {"insert the disc: nobody can", 0x41, kAnswerCancel},
  };
  for (const Case& c : cases) EXPECT_EQ(UnattendedAnswer(c.style), c.answer) << c.what;
}

// In the own convention, the outcome passes through, and -2 replaces it whenever a restart is
// pending. The installer convention maps the same inputs to named codes. For example, outcome 22
// with restart 1 gives -2 in the own convention but kExitFailure in the installer one. Outcome 0
// with aborted set still gives kExitUserCancelled, so the aborted flag decides the installer code
// by itself.
TEST(SetupExitCode, BothConventions) {
  struct Case {
    const char* what;
    i32 result, outcome, restart;
    bool aborted;
    i32 ownCode, installerCode;
  };
  const Case cases[] = {
      {"success", kRunCompleted, 0, 0, false, 0, 0},
      {"restart pending", kRunCompleted, 0, 1, false, -2, kExitRestartRequired},
      {"restart accepted", kRunCompleted, 0, 16, false, -2, kExitRestartStarted},
      {"cancelled while copying", kRunCompleted, 15, 0, true, 15, kExitUserCancelled},
      {"cancelled before copying", kRunCompleted, 0, 0, true, 0, kExitUserCancelled},
      {"folder not created", kRunCompleted, -1, 0, false, -1, kExitUserCancelled},
      {"disk full", kRunCompleted, 11, 0, false, 11, kExitDiskFull},
      {"disk filled while writing", kRunCompleted, 20, 0, false, 20, kExitDiskFull},
      {"cannot create a file", kRunCompleted, 17, 0, false, 17, kExitFailure},
      {"Windows error", kRunCompleted, 1000, 0, false, 1000, kExitFailure},
      // A failure is never a success code, even with work files waiting for the restart.
      {"failure with a restart pending", kRunCompleted, 22, 1, false, -2, kExitFailure},
      {"unusable package", kRunPackageUnusable, 0, 0, false, -1, kExitPackageInvalid},
      {"unusable package, restart pending", kRunPackageUnusable, 0, 1, false, -2,
       kExitPackageInvalid},
      {"another instance runs", kRunAnotherInstance, 0, 0, false, 0, kExitAlreadyRunning},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The last argument picks the convention: false for the program's own codes, true for the
    // installer codes.
    EXPECT_EQ(SetupExitCode(c.result, c.outcome, c.restart, c.aborted, false), c.ownCode);
    EXPECT_EQ(SetupExitCode(c.result, c.outcome, c.restart, c.aborted, true), c.installerCode);
  }
}

class UnattendedRun : public lading_test::InstallStateFixture {};

TEST_F(UnattendedRun, FolderOverrideReplacesEveryLanguagesFolder) {
  char first[kPathCapacity] = "C:\\Program Files\\Default";
  char second[kPathCapacity] = "D:\\Recorded";
  // The language folders point at local buffers, so the test can see that the override is copied
  // into each one, not only into installFolder.
  gState.languageFolders[0] = first;
  gState.languageFolders[1] = second;
  gState.languageCount = 2;
  strcpy(gState.installFolder, first);
  ApplyFolderOverride();
  EXPECT_STREQ(gState.installFolder, "C:\\Program Files\\Default") << "no /I: unchanged";
  strcpy(gState.folderOverride, "E:\\Chosen");
  ApplyFolderOverride();
  EXPECT_STREQ(gState.installFolder, "E:\\Chosen");
  EXPECT_STREQ(first, "E:\\Chosen");
  EXPECT_STREQ(second, "E:\\Chosen");
  // Clearing the pointers stops gState from keeping the addresses of these stack buffers after the
  // test returns.
  gState.languageFolders[0] = gState.languageFolders[1] = nullptr;
}

TEST_F(UnattendedRun, LogNamesQuestionsTheOutcomeAndTheExitCode) {
  std::string folder = lading_test::MakeTempFolder("setup_log");
  ASSERT_FALSE(folder.empty());
  std::string log = folder + "setup.log";
  strcpy(gState.logPath, log.c_str());
  strcpy(gState.sourcePath, "C:\\setup.exe");
  strcpy(gState.installFolder, "C:\\App\\");
  gState.unattendedMode = kQuiet;
  // The shown-message count is reset so that ShownMessageCount reflects only this test.
  ForgetShownMessages();
  StartUnattendedRun();
  // Starting a quiet run turns off launching the application, even without /N.
  EXPECT_FALSE(gState.launchApplication);
  // In quiet mode, ShowMessage returns the default answer and logs it as "answer: text", in the
  // order asked, without showing a box.
  EXPECT_EQ(ShowMessage("Keep the newer file?", kQuestionStyle | kNoByDefault), kAnswerNo);
  EXPECT_EQ(ShowMessage("Create the folder?", kQuestionStyle), kAnswerYes);
  EXPECT_EQ(ShownMessageCount(), 0u) << "an unattended run shows no message box";
  gState.restartNeeded = 1;
  // EndSetupLog adds the folder, outcome, restart and the given exit code. Each line ends in CRLF,
  // and the binary read keeps the \r.
  EndSetupLog(3010);
  std::ifstream in(log, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(),
            "setup: C:\\setup.exe\r\n"
            "no: Keep the newer file?\r\n"
            "yes: Create the folder?\r\n"
            "folder: C:\\App\\\r\n"
            "outcome: 0\r\n"
            "restart: 1\r\n"
            "exit code: 3010\r\n");
  remove(log.c_str());
  rmdir(folder.c_str());
}

TEST_F(UnattendedRun, AnAttendedRunWritesNoLogAndAsks) {
  ForgetShownMessages();
  StartUnattendedRun();
  EXPECT_TRUE(gState.launchApplication);
  // An attended run opens no setup log.
  EXPECT_FALSE(IsValidFile(gState.setupLog));
  ShowMessage("Create the folder?", kQuestionStyle);
  EXPECT_EQ(ShownMessageCount(), 1u);
  ForgetShownMessages();
}

}  // namespace
}  // namespace lading
