// Programs and documents after installation: which entries run at which phase, the command
// lines they get, questions, and deleting afterwards.
#include <gtest/gtest.h>

#include <string>

#include "formats/package_format.h"
#include "install/integration/run_programs.h"
#include "install/integration/run_programs_native.h"
#include "install_test_support.h"
#include "messages/messages.h"
#include "messages/messages_native.h"
#include "platform/system_calls.h"

namespace lading {
namespace {

using lading_test::TestEntry;

// Each row passes ShouldRunEntry one entry's flags, the phase being run, the kind filter, the mode
// and whether a restart is pending. The rows show several rules. An entry runs only in its own
// phase. A RunAfterRestart entry waits while a restart is pending and runs in the continuation. A
// plain phase 1 entry does not run in the continuation. In phase 4 a pending restart holds back a
// program but not a document.
TEST(RunAfterInstallChoice, EachPhaseKindModeAndRestartDecides) {
  // The digit in each name is the phase. RunAsDocument and RunAfterRestart are added to the phase
  // bits, and flags of 0 make an entry that never runs.
  const u32 program1 = RunAfterFilesInstalled, program2 = RunOnFinishPage, program3 = RunAtSetupEnd,
            program4 = RunOnRequest, document4 = RunOnRequest | RunAsDocument,
            document2 = RunOnFinishPage | RunAsDocument, late1 = RunAfterFilesInstalled | RunAfterRestart;
  const u32 any = kRunAnyKind, programs = kRunProgramsOnlyKind, documents = kRunDocumentsOnlyKind;
  const u32 normal = kRunNormalMode, continuation = kRunContinuationMode;
  struct Case {
    const char* what;
    u32 flags;
    RunPhase phase;
    u32 kind, mode;
    bool restart, expected;
  } cases[] = {
      {"phase 1 program", program1, RunAfterFilesInstalled, any, normal, false, true},
      {"another phase", program1, RunOnFinishPage, any, normal, false, false},
      {"never", 0, RunAfterFilesInstalled, any, normal, false, false},
      {"documents only skips a program", program2, RunOnFinishPage, documents, normal, false, false},
      {"programs only skips a document", document2, RunOnFinishPage, programs, normal, false, false},
      {"document of phase 2", document2, RunOnFinishPage, any, normal, false, true},
      {"phase 1 with a restart pending", program1, RunAfterFilesInstalled, any, normal, true, true},
      {"after-restart entry, restart pending", late1, RunAfterFilesInstalled, any, normal, true, false},
      {"after-restart entry, no restart", late1, RunAfterFilesInstalled, any, normal, false, true},
      {"after-restart entry in the continuation", late1, RunAfterFilesInstalled, any, continuation, false, true},
      {"plain entry in the continuation", program1, RunAfterFilesInstalled, any, continuation, false, false},
      {"phase 3, restart postponed", program3, RunAtSetupEnd, any, normal, true, false},
      {"phase 3", program3, RunAtSetupEnd, any, normal, false, true},
      {"phase 3 in the continuation", program3, RunAtSetupEnd, any, continuation, false, true},
      {"phase 4 program, restart pending", program4, RunOnRequest, programs, normal, true, false},
      {"phase 4 document, restart pending", document4, RunOnRequest, documents, normal, true, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ShouldRunEntry(c.flags, c.phase, c.kind, c.mode, c.restart), c.expected) << c.what;
}

// The package arguments are /i, the quoted path, then a space and the extra arguments only when
// these are not empty. For C:\a.msi that prefix is 14 bytes, so 60 more bytes and a terminator
// cannot fit in 64.
TEST(RunAfterInstallCommands, InstallerPackagesAndDocumentCommandsAreBuiltOrRefused) {
  char out[64];
  EXPECT_TRUE(InstallerPackageArguments(out, sizeof out, "C:\\App\\setup.msi", "/qn"));
  EXPECT_STREQ(out, "/i \"C:\\App\\setup.msi\" /qn");
  EXPECT_TRUE(InstallerPackageArguments(out, sizeof out, "C:\\a.msi", ""));
  EXPECT_STREQ(out, "/i \"C:\\a.msi\"");
  EXPECT_FALSE(InstallerPackageArguments(out, sizeof out, "C:\\a.msi", std::string(60, 'x').c_str()));
  struct Case {
    const char* command;
    const char* expected;  // null: does not fit
  } cases[] = {
      {"editor.exe \"%1\" /x", "editor.exe  C:\\DOC~1.TXT"},
      {"viewer %1 -s", "viewer  C:\\DOC~1.TXT"},
      {"both %1 \"%1\"", "both %1  C:\\DOC~1.TXT"},
      {"plain.exe", "plain.exe C:\\DOC~1.TXT"},
      {"", " C:\\DOC~1.TXT"},
      {"a-command-line-that-is-far-too-long-to-fit-into-the-buffer-here \"%1\"", nullptr},
  };
  // The rows show how the document command is built. The command is kept up to a quoted "%1" if it
  // has one, else up to a bare %1, else whole, and then a space and the document's short path
  // follow. In the "both" row the quoted form is cut, so the bare %1 before it stays.
  for (const Case& c : cases) {
    bool built = DocumentCommandLine(out, sizeof out, c.command, "C:\\DOC~1.TXT");
    EXPECT_EQ(built, c.expected != nullptr) << c.command;
    // Checking c.expected as well keeps EXPECT_STREQ from getting a null pointer if a row that
    // should not fit is built after all.
    if (built && c.expected) EXPECT_STREQ(out, c.expected) << c.command;
  }
}

class RunAfterInstallEntries : public lading_test::InstallStateFixture {
 protected:
  void SetUp() override {
    InstallStateFixture::SetUp();
    SetInstallFolder("C:\\App\\");
    ForgetRunRecord();
    ForgetShownMessages();
  }
};

// Each start is recorded as "run path|arguments|wait or nowait" and each deletion as "delete
// path". DeleteAfterRun deletes only when the entry also has RunAndWait, so stays.exe is started
// but kept. readme.txt belongs to phase 2 and is not run in phase 1.
TEST_F(RunAfterInstallEntries, ProgramsStartWithTheirArgumentsAndAreDeletedWhenAsked) {
  TestEntry tool, waitAndDelete, deleteWithoutWait, msi, document, asked;
  tool.name = "tool.exe";
  tool.flags |= RunAfterFilesInstalled;
  tool.runArguments = "/go";
  waitAndDelete.name = "once.exe";
  waitAndDelete.flags |= RunAfterFilesInstalled | RunAndWait | DeleteAfterRun;
  deleteWithoutWait.name = "stays.exe";
  deleteWithoutWait.flags |= RunAfterFilesInstalled | DeleteAfterRun;
  msi.name = "sub\\Setup.MSI";
  msi.flags |= RunAfterFilesInstalled;
  msi.runArguments = "/qn";
  document.name = "readme.txt";
  document.flags |= RunOnFinishPage | RunAsDocument;
  asked.name = "asked.exe";
  asked.flags |= RunAfterFilesInstalled | AskBeforeRun;  // question 7.33 empty: not asked
  UseTable({tool, waitAndDelete, deleteWithoutWait, msi, document, asked});
  RunAfterInstall(RunAfterFilesInstalled, kRunAnyKind, kRunNormalMode);
  std::string record = RunRecord();
  EXPECT_NE(record.find("run C:\\App\\tool.exe|/go|nowait\n"), std::string::npos) << record;
  EXPECT_NE(record.find("run C:\\App\\once.exe||wait\ndelete C:\\App\\once.exe\n"), std::string::npos) << record;
  EXPECT_NE(record.find("run C:\\App\\stays.exe||nowait\n"), std::string::npos) << record;
  EXPECT_EQ(record.find("delete C:\\App\\stays.exe"), std::string::npos) << record;
  // An installer package is never started as a program: msiexec starts it, by its path in the
  // system folder, which the native build does not know.
  EXPECT_EQ(record.find("Setup.MSI"), std::string::npos) << record;
  EXPECT_EQ(record.find("readme"), std::string::npos) << record;
  EXPECT_NE(record.find("run C:\\App\\asked.exe"), std::string::npos) << record;
  EXPECT_EQ(ShownMessageCount(), 0u);
}

// Message 33 is the question, with the entry's name put in for %s. Answering No skips only
// first.exe; the next run, answered Yes, starts both in table order.
TEST_F(RunAfterInstallEntries, AQuestionAnsweredNoSkipsOnlyItsEntry) {
  lading_test::ProjectLanguage language;
  language.messages = lading_test::MessagesWith({{33, "Start %s now?"}});
  UseLanguage(language);
  TestEntry first, second;
  first.name = "first.exe";
  first.flags |= RunAtSetupEnd | AskBeforeRun;
  second.name = "second.exe";
  second.flags |= RunAtSetupEnd;
  UseTable({first, second});
  SetMessageAnswer(kAnswerNo);
  RunAfterInstall(RunAtSetupEnd, kRunAnyKind, kRunNormalMode);
  EXPECT_STREQ(LastShownMessage(), "Start first.exe now?");
  EXPECT_STREQ(RunRecord(), "run C:\\App\\second.exe||nowait\n");
  // Clearing the record lets the second run's record be checked on its own.
  ForgetRunRecord();
  SetMessageAnswer(kAnswerYes);
  RunAfterInstall(RunAtSetupEnd, kRunAnyKind, kRunNormalMode);
  EXPECT_STREQ(RunRecord(), "run C:\\App\\first.exe||nowait\nrun C:\\App\\second.exe||nowait\n");
}

// With singlePagePackage set nothing is started, even though tool.exe matches the phase being run.
TEST_F(RunAfterInstallEntries, ASinglePagePackageRunsNothing) {
  TestEntry tool;
  tool.name = "tool.exe";
  tool.flags |= RunAtSetupEnd;
  UseTable({tool});
  gState.singlePagePackage = true;
  RunAfterInstall(RunAtSetupEnd, kRunAnyKind, kRunNormalMode);
  EXPECT_STREQ(RunRecord(), "");
}

}  // namespace
}  // namespace lading
