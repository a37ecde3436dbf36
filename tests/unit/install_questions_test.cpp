// The questions asked while copying: a newer or other-language file at the destination, and a
// file whose size or checksum does not match. Native message boxes record what they showed.
#include <gtest/gtest.h>

#include <string>

#include "install/replacement/ask_replace_newer.h"
#include "install/extraction/data_error.h"
#include "install_test_support.h"
#include "messages/messages.h"
#include "messages/messages_native.h"

namespace lading {
namespace {

using lading_test::TestEntry;
using lading_test::ProjectLanguage;
using lading_test::MessagesWith;

// Checks the questions asked while copying. IsNewerVersion and IsOtherLanguage are tested as plain
// comparisons. DecideReplaceInstalled and AskDataError are tested through the Questions fixture,
// which puts a destination path into gState.workPath and installs message texts 29, 30 and 32.
// Native message boxes record how many were shown, the last text and its style, and
// SetMessageAnswer fixes the reply. Each case resets the shown messages, the answer and the
// outcome, so the checks see only that one call.
TEST(VersionComparison, NewerMeansGreaterHighHalfOrEqualHighAndGreaterLowUnsigned) {
  // MS and LS are the high and low 32-bit halves of a version, with the existing file's halves
  // first. The newer field is true when the existing file is newer than the entry.
  struct Case { u32 existingMS, existingLS, entryMS, entryLS; bool newer; const char* what; };
  const Case cases[] = {
      {0x00010002, 0x00000000, 0x00010001, 0x00090009, true, "1.2.0.0 over 1.1.9.9"},
      {0x00010002, 0x00000000, 0x00010002, 0x00000000, false, "equal"},
      {0x00010001, 0x00090009, 0x00010002, 0x00000000, false, "older"},
      {0x00010002, 0x00000001, 0x00010002, 0x00000000, true, "equal high half, greater low"},
      {0x80000000, 0x00000000, 0x7FFFFFFF, 0xFFFFFFFF, true, "high half compared unsigned"},
      {0x00010000, 0x80000000, 0x00010000, 0x7FFFFFFF, true, "low half compared unsigned"},
      {0x7FFFFFFF, 0xFFFFFFFF, 0x80000000, 0x00000000, false, "unsigned, the other way"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsNewerVersion(c.existingMS, c.existingLS, c.entryMS, c.entryLS), c.newer) << c.what;
}

TEST(VersionComparison, LanguageComparesTheEntrysWholeIdWithTheFiles16Bits) {
  EXPECT_FALSE(IsOtherLanguage(0x0409, 0x0409));
  EXPECT_TRUE(IsOtherLanguage(0x0407, 0x0409));
  // An entry id with bits above 16 never equals a 16-bit id.
  EXPECT_TRUE(IsOtherLanguage(0x00010409, 0x0409));
}

class Questions : public lading_test::InstallStateFixture {
 protected:
  void SetUp() override {
    InstallStateFixture::SetUp();
    ForgetShownMessages();
    // The %s in each question text is filled in with this path.
    strcpy(gState.workPath, "C:\\App\\lib.dll");
  }
  void TearDown() override {
    ForgetShownMessages();
    InstallStateFixture::TearDown();
  }
  void UseMessages(const std::string& newer, const std::string& language,
                   const std::string& dataError = "") {
    ProjectLanguage shape;
    // An empty text makes DecideReplaceInstalled keep the file and AskDataError refuse, in both
    // cases without a question, as the cases below expect.
    shape.messages = MessagesWith({{29, newer}, {30, language}, {32, dataError}});
    UseLanguage(shape);
  }
};

TEST_F(Questions, ReplaceDecisionAsksAsTheExistingFileRequires) {
  const u32 kVersionAndLanguage = CheckVersion | CheckLanguage;
  // A false first field marks an installed file with no root version block. In that case the
  // noRoot case expects no version question.
  InstalledVersion newerEnglish = {true, 0x00010002, 0, true, 0x0409};
  InstalledVersion sameEnglish = {true, 0x00010001, 0x00090009, true, 0x0409};
  InstalledVersion noRoot = {false, 0, 0, true, 0x0409};
  struct Case {
    const char* what;
    u32 flags;
    u32 entryLanguage;
    InstalledVersion installed;
    const char* newerText;
    i32 answer;
    bool replace;
    u32 asked;
    const char* lastShown;
  };
  const char* kNewer = "%s is newer. Overwrite?";
  const char* kLanguage = "%s is in another language. Overwrite?";
  const Case cases[] = {
      {"equal versions: no question", CheckVersion, 0x0409, sameEnglish, kNewer,
       kAnswerNo, true, 0, ""},
      {"newer, the user says Yes", CheckVersion, 0x0409, newerEnglish, kNewer,
       kAnswerYes, true, 1, "C:\\App\\lib.dll is newer. Overwrite?"},
      {"newer, the user says No", CheckVersion, 0x0409, newerEnglish, kNewer,
       kAnswerNo, false, 1, "C:\\App\\lib.dll is newer. Overwrite?"},
      {"newer and no question text: kept unasked", CheckVersion, 0x0409, newerEnglish,
       "", kAnswerYes, false, 0, ""},
      {"no root block: no version question", CheckVersion, 0x0409, noRoot, kNewer,
       kAnswerNo, true, 0, ""},
      {"newer but only the language is checked", CheckLanguage, 0x0409, newerEnglish,
       kNewer, kAnswerNo, true, 0, ""},
      {"other language, the user says No", CheckLanguage, 0x0407, sameEnglish, kNewer,
       kAnswerNo, false, 1, "C:\\App\\lib.dll is in another language. Overwrite?"},
      {"newer and other language, Yes to both", kVersionAndLanguage, 0x0407, newerEnglish, kNewer,
       kAnswerYes, true, 2, "C:\\App\\lib.dll is in another language. Overwrite?"},
  };
  for (const Case& c : cases) {
    UseMessages(c.newerText, kLanguage);
    ForgetShownMessages();
    SetMessageAnswer(c.answer);
    TestEntry shape;
    shape.name = "lib.dll";
    shape.flags |= c.flags;
    shape.versionMS = 0x00010001;
    shape.versionLS = 0x00090009;
    shape.language = c.entryLanguage;
    std::vector<u8> entry = lading_test::MakeEntry(shape);
    EXPECT_EQ(DecideReplaceInstalled(entry.data(), c.installed), c.replace) << c.what;
    EXPECT_EQ(ShownMessageCount(), c.asked) << c.what;
    EXPECT_STREQ(LastShownMessage(), c.lastShown) << c.what;
    // Every question shown here uses the style that keeps the existing file by default.
    if (c.asked) EXPECT_EQ(LastShownStyle(), kKeepByDefaultStyle) << c.what;
  }
}

TEST_F(Questions, DataErrorAsksUnlessIgnoredAndRefusalSetsOutcome21) {
  struct Case {
    const char* what;
    bool ignore;
    const char* text;
    i32 answer;
    bool install;
    u32 asked;
    i32 outcome;
  };
  const Case cases[] = {
      {"/R installs without a question", true, "Data error in %s", kAnswerNo, true, 0, 0},
      {"Yes installs", false, "Data error in %s", kAnswerYes, true, 1, 0},
      {"No refuses", false, "Data error in %s", kAnswerNo, false, 1, 21},
      {"no question text refuses unasked", false, "", kAnswerYes, false, 0, 21},
  };
  for (const Case& c : cases) {
    UseMessages("", "", c.text);
    ForgetShownMessages();
    SetMessageAnswer(c.answer);
    gState.ignoreDataErrors = c.ignore;
    gState.outcomeCode = 0;
    gState.currentFilePath[0] = 0;
    EXPECT_EQ(AskDataError(), c.install) << c.what;
    EXPECT_EQ(ShownMessageCount(), c.asked) << c.what;
    EXPECT_EQ(gState.outcomeCode, c.outcome) << c.what;
    if (c.asked) {
      EXPECT_STREQ(LastShownMessage(), "Data error in C:\\App\\lib.dll") << c.what;
      EXPECT_EQ(LastShownStyle(), kQuestionStyle | kNoByDefault) << c.what;
    }
    // The file path is named only on refusal, when the outcome is 21.
    EXPECT_STREQ(gState.currentFilePath, c.outcome ? "C:\\App\\lib.dll" : "") << c.what;
  }
}

// Nobody answers in an unattended run: the newer or other-language file stays, a damaged file
// is refused unless /R was given, and no message box appears.
TEST_F(Questions, UnattendedRunsKeepNewerFilesAndRefuseDamagedOnes) {
  const InstalledVersion newerEnglish = {true, 0x00010002, 0x00000000, true, 0x0409};
  struct Case {
    const char* what;
    u32 flags, entryLanguage;
    bool dataError, ignore, accepted;
    i32 outcome;
  };
  const Case cases[] = {
      {"newer file kept", CheckVersion, 0x0409, false, false, false, 0},
      {"other-language file kept", CheckLanguage, 0x0407, false, false, false, 0},
      {"damaged file refused", 0, 0x0409, true, false, false, 21},
      {"damaged file with /R installed", 0, 0x0409, true, true, true, 0},
  };
  // The same cases run under both kQuiet and kPassive.
  for (u8 mode : {kQuiet, kPassive}) {
    for (const Case& c : cases) {
      UseMessages("%s is newer. Overwrite?", "%s is in another language. Overwrite?",
                  "Data error in %s");
      ForgetShownMessages();
      // The answer Yes would accept every question if one were shown, so a count of 0 proves that
      // no box appeared.
      SetMessageAnswer(kAnswerYes);  // what a person would have said; nobody is asked
      gState.unattendedMode = mode;
      gState.ignoreDataErrors = c.ignore;
      gState.outcomeCode = 0;
      if (c.dataError) {
        EXPECT_EQ(AskDataError(), c.accepted) << c.what;
      } else {
        TestEntry shape;
        shape.name = "lib.dll";
        shape.flags |= c.flags;
        shape.versionMS = 0x00010001;
        shape.versionLS = 0x00090009;
        shape.language = c.entryLanguage;
        std::vector<u8> entry = lading_test::MakeEntry(shape);
        EXPECT_EQ(DecideReplaceInstalled(entry.data(), newerEnglish), c.accepted) << c.what;
      }
      EXPECT_EQ(gState.outcomeCode, c.outcome) << c.what;
      EXPECT_EQ(ShownMessageCount(), 0u) << c.what;
    }
  }
}

}  // namespace
}  // namespace lading
