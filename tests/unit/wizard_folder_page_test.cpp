// The destination folder page's decisions: the folder as its edit box shows it, the checks
// behind Next with the messages they show, and the space figures beside the folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/install_state.h"
#include "install/checks/disk_space_check.h"
#include "install/checks/space_info.h"
#include "install_test_support.h"
#include "messages/messages.h"
#include "messages/messages_native.h"
#include "wizard/pages/folder_page_rules.h"

namespace lading {
namespace {

using lading_test::TestEntry;

// A trailing backslash is dropped for display except on a drive root, and the kept folder always
// ends in exactly one. For example, "D:" is shown as "D:" and kept as "D:\".
TEST(FolderEditBox, ADriveRootKeepsItsBackslashAndTheFolderIsKeptWithOne) {
  struct Case { const char* folder; const char* shown; const char* kept; };
  const Case cases[] = {
      {"C:\\", "C:\\", "C:\\"},
      {"C:\\Apps\\", "C:\\Apps", "C:\\Apps\\"},
      {"C:\\Apps", "C:\\Apps", "C:\\Apps\\"},
      {"D:", "D:", "D:\\"},
      {"\\\\server\\share\\", "\\\\server\\share", "\\\\server\\share\\"},
      {"", "", ""},  // nothing to show, and no "\" made up for it
  };
  for (const Case& c : cases) {
    char folder[kPathCapacity], shown[kPathCapacity];
    strcpy(folder, c.folder);
    // Writes the display form into `shown` and may append a backslash to `folder` in place.
    FolderForEditBox(folder, shown);
    EXPECT_STREQ(shown, c.shown) << c.folder;
    EXPECT_STREQ(folder, c.kept) << c.folder;
  }
}

// kPathCapacity - 1 characters plus the terminator fill the buffer. Appending "\" would need one
// more byte, so the folder is left unchanged.
TEST(FolderEditBox, AFolderThatFillsItsBufferIsNotOverrun) {
  char folder[kPathCapacity], shown[kPathCapacity];
  std::string full(kPathCapacity - 1, 'a');
  strcpy(folder, full.c_str());
  FolderForEditBox(folder, shown);
  EXPECT_EQ(std::string(shown), full);
  EXPECT_EQ(std::string(folder), full) << "no room for the \"\\\": the folder stays as it is";
}

// The answers of the check steps for one row, and what the page showed while they ran.
struct StepAnswers {
  // The first step's result: 0 lets the checks go on. 5 shows message 5, while -1 and 12 keep the
  // page silently, since the language defines no text 12.
  i32 prepared = 0;
  bool requiredPresent = true;
  // Flags for the space step's answer: kSpaceShort asks whether to go on, and kReplaceAtOnceInUse
  // stops with message 10.
  u32 space = 0;
  std::vector<bool> checking;  // each call of showChecking
  bool measured = false;
};
// The lambdas in kSteps capture nothing, so they read and record through this global. Each case
// resets it.
StepAnswers gAnswers;

// The steps in order: prepare the folder, look for the required file, measure the disk, and switch
// the page's "checking" display on or off.
const FolderCheckSteps kSteps = {
    [] { return gAnswers.prepared; },
    [] { return gAnswers.requiredPresent; },
    [] { gAnswers.measured = true; return gAnswers.space; },
    [](bool busy) { gAnswers.checking.push_back(busy); },
};

class FolderNext : public lading_test::InstallStateFixture {
 protected:
  void SetUp() override {
    InstallStateFixture::SetUp();
    ForgetShownMessages();
    lading_test::ProjectLanguage language;
    // The message numbers the checks use: 5 for an unusable folder, 10 for a file in use, 11 for
    // the space question and 35 for a missing required file.
    language.messages = lading_test::MessagesWith({{5, "Invalid folder."},
                                                   {10, "%s is in use."},
                                                   {11, "Too little space. Go on?"},
                                                   {35, "The required file is missing."}});
    UseLanguage(language);
    // Fills the %s of message 10, as the expected "C:\Apps\busy.dll is in use." shows.
    strcpy(gState.currentFilePath, "C:\\Apps\\busy.dll");
  }
  void TearDown() override {
    ForgetShownMessages();
    InstallStateFixture::TearDown();
  }
};

TEST_F(FolderNext, EachCheckEitherKeepsThePageWithItsMessageOrLetsTheWizardGoOn) {
  struct Case {
    const char* what;
    i32 prepared;
    bool requiredPresent;
    u32 space;
    i32 answer;
    bool leaves;
    const char* shown;  // the last message, "" for none
    u32 style;
    bool measured;
  };
  // The checks run in order and stop at the first that fails, so a failure before the space step
  // leaves `measured` false. In the last case the space question is answered Yes, and the in-use
  // message that follows still keeps the page.
  const Case cases[] = {
      {"all checks pass", 0, true, 0, kAnswerYes, true, "", 0, true},
      {"an empty or unusable folder", 5, true, 0, kAnswerYes, false, "Invalid folder.", kNoticeStyle, false},
      {"the creation was declined", -1, true, 0, kAnswerYes, false, "", 0, false},
      {"a refusal without its text", 12, true, 0, kAnswerYes, false, "", 0, false},
      {"the required file is missing", 0, false, 0, kAnswerYes, false, "The required file is missing.",
       kNoticeStyle, false},
      {"too little space, go on", 0, true, kSpaceShort, kAnswerYes, true, "Too little space. Go on?",
       kQuestionStyle, true},
      {"too little space, stay", 0, true, kSpaceShort, kAnswerNo, false, "Too little space. Go on?",
       kQuestionStyle, true},
      {"a file in use", 0, true, kReplaceAtOnceInUse, kAnswerYes, false, "C:\\Apps\\busy.dll is in use.",
       kFileInUseStyle, true},
      {"too little space accepted, then a file in use", 0, true, kSpaceShort | kReplaceAtOnceInUse,
       kAnswerYes, false, "C:\\Apps\\busy.dll is in use.", kFileInUseStyle, true},
  };
  for (const Case& c : cases) {
    gAnswers = StepAnswers();
    gAnswers.prepared = c.prepared;
    gAnswers.requiredPresent = c.requiredPresent;
    gAnswers.space = c.space;
    // Reset so each case can check that folderChecked is set exactly when the disk was measured.
    gState.folderChecked = false;
    ForgetShownMessages();
    // Every question shown during the case returns this answer.
    SetMessageAnswer(c.answer);
    EXPECT_EQ(FolderMayBeLeft(kSteps), c.leaves) << c.what;
    EXPECT_STREQ(ShownMessageCount() ? LastShownMessage() : "", c.shown) << c.what;
    // The style is checked only when a message was shown.
    if (c.shown[0]) EXPECT_EQ(LastShownStyle(), c.style) << c.what;
    EXPECT_EQ(gAnswers.measured, c.measured) << c.what;
    EXPECT_EQ(gState.folderChecked, c.measured) << c.what << ": checked once the disk is measured";
    // While the disk is measured the page says so, and afterwards shows its paragraphs again.
    const std::vector<bool> shownWhileMeasuring = {true, false};
    EXPECT_EQ(gAnswers.checking, c.measured ? shownWhileMeasuring : std::vector<bool>()) << c.what;
  }
}

// This language has no message 11, so no space question is asked. The page goes on even though the
// answer would have been No.
TEST_F(FolderNext, AnEmptySpaceQuestionGoesOn) {
  lading_test::ProjectLanguage language;
  language.messages = lading_test::MessagesWith({{5, "Invalid folder."}});
  UseLanguage(language);
  gAnswers = StepAnswers();
  gAnswers.space = kSpaceShort;
  SetMessageAnswer(kAnswerNo);
  EXPECT_TRUE(FolderMayBeLeft(kSteps));
  EXPECT_EQ(ShownMessageCount(), 0u);
}

// -1 and -2 are special values. Any other value is taken as unsigned KB and rounded up: 1025 KB
// gives 2 MB, 0x80000000 KB is 2^31 / 1024 = 2097152 MB, and 0xFFFFFC00 KB divides to exactly
// 4194303.
TEST(SpaceFigures, FreeSpaceIsRoundedUpToMegabytes) {
  struct Case { i32 freeKB; u32 megabytes; };
  const Case cases[] = {
      {-1, 0},              // unknown
      {-2, 4194304},        // 4 TB or more
      {0, 0},
      {1, 1},
      {1024, 1},
      {1025, 2},
      {static_cast<i32>(0x80000000u), 2097152},  // unsigned KB above 2^31
      {static_cast<i32>(0xFFFFFC00u), 4194303},
  };
  for (const Case& c : cases) EXPECT_EQ(FreeSpaceMB(c.freeKB), c.megabytes) << c.freeKB;
}

class SpaceNeeded : public lading_test::InstallStateFixture {};

// Each file is rounded up to whole clusters before summing, and the sum to whole megabytes. Three
// files of 0xFFFFFFFF bytes take 4194304 KB each, 12582912 KB in all, which is 12288 MB. That
// total would not fit in 32 bits as bytes.
TEST_F(SpaceNeeded, EveryEntryTakesWholeClustersAndTheSumWholeMegabytes) {
  auto file = [](const char* name, u32 size) {
    TestEntry e;
    e.name = name;
    e.size = size;
    return e;
  };
  struct Case { const char* what; std::vector<TestEntry> files; u32 clusterKB; u32 megabytes; };
  const Case cases[] = {
      {"no files", {}, 4, 0},
      {"one byte takes a cluster, a cluster a megabyte", {file("a", 1)}, 4, 1},
      {"exactly one megabyte", {file("a", 1048576)}, 4, 1},
      {"one byte more", {file("a", 1048577)}, 4, 2},
      // 300 files of 1 byte in 4 KB clusters: 1200 KB, so 2 MB; counted by bytes they are 1.
      {"small files count by their clusters", std::vector<TestEntry>(300, file("a", 1)), 4, 2},
      {"a cluster size of 0 counts as 1 KB", {file("a", 1), file("b", 1)}, 0, 1},
      {"sizes beyond 4 GB in all", std::vector<TestEntry>(3, file("a", 0xFFFFFFFFu)), 1, 12288},
  };
  for (const Case& c : cases) {
    // Replaces the file table with this case's entries, so each case measures only its own files.
    UseTable(c.files);
    EXPECT_EQ(NeededSpaceMB(c.clusterKB), c.megabytes) << c.what;
  }
}

}  // namespace
}  // namespace lading
