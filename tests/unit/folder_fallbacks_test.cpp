// Which value a folder variable gets from what the system answered: each token's own lookup
// and, where it fails, the fallbacks of the Windows 9x and NT families.
#include <gtest/gtest.h>
#include <string.h>

#include <string>

#include "folders/folder_tokens.h"

namespace lading {
namespace {

// The cases show that a token matches only with a '#' at both ends and nothing after the closing
// one, and that letter case is ignored ("#windows#", "#PROGRAM FILES#"). A space inside the name
// ("#Windows #") or an empty name ("##") gives Unknown.
TEST(IdentifyFolderToken, ComparesTheWholeTokenWithoutCase) {
  struct Case { const char* text; FolderToken token; };
  const Case cases[] = {
      {"#Windows#", FolderToken::Windows},
      {"#windows#", FolderToken::Windows},
      {"#PROGRAM FILES#", FolderToken::ProgramFiles},
      {"#AllUsersAppData#", FolderToken::AllUsersAppData},
      {"#AllUsersDir#", FolderToken::AllUsersDir},
      {"#date#", FolderToken::Date},
      {"#Windows #", FolderToken::Unknown},
      {"#Windows", FolderToken::Unknown},
      {"Windows#", FolderToken::Unknown},
      {"#Windows#x", FolderToken::Unknown},
      {"##", FolderToken::Unknown},
  };
  // The token text goes into each failure message, so a failing row names itself.
  for (const Case& c : cases) EXPECT_EQ(IdentifyFolderToken(c.text), c.token) << c.text;
}

// kNone marks a lookup the system did not answer; it reaches ChooseFolderValue as a null member of
// FolderAnswers.
const char* const kNone = nullptr;
const char* const kUserAppData = "C:\\Documents and Settings\\user\\Application Data";

// Each row holds what the system answered to each lookup for one token, the family it runs on, and
// the value ChooseFolderValue should write.
struct ChoiceCase {
  const char* why;
  FolderToken token;
  // The token's own lookup. Most tokens take it as is. For AllUsersDir it is the common AppData
  // folder, and its parent is used. For InstallDir, which is not a system folder, it gives no
  // value.
  const char* own;
  const char* appData;
  const char* windows;
  // In these rows only the CommonFiles fallback reads this; it appends "\\Common Files".
  const char* programFiles;
  // This picks the 9x fallbacks, which are the Windows folder or its "Application Data" subfolder,
  // or the NT ones, which are derived from the user's AppData path.
  bool ntFamily;
  const char* expected;  // null: no value, the token stays
};

// Rows are grouped by token. For AppData on 9x, the Windows folder "C:\\WINDOWS" gives
// "C:\\WINDOWS\\Application Data", and "C:\\" gives "C:\\Application Data" with no doubled
// backslash. NT has no AppData fallback, so the token keeps no value.
const ChoiceCase kChoiceCases[] = {
    {"own lookup", FolderToken::System, "C:\\WINDOWS\\SYSTEM", kNone, kNone, kNone, false,
     "C:\\WINDOWS\\SYSTEM"},
    {"no fallback", FolderToken::MyDocuments, kNone, kUserAppData, "C:\\WINNT", kNone, true, kNone},
    {"no fallback", FolderToken::TempDir, kNone, kNone, "C:\\WINDOWS", kNone, false, kNone},

    {"own value", FolderToken::CommonFiles, "D:\\Shared", kNone, kNone, "C:\\Program Files", true,
     "D:\\Shared"},
    {"no CommonFilesDir", FolderToken::CommonFiles, kNone, kNone, kNone, "C:\\Program Files",
     false, "C:\\Program Files\\Common Files"},
    {"key unreadable", FolderToken::CommonFiles, kNone, kNone, kNone, kNone, false, kNone},

    {"Windows 98 without a shell AppData folder", FolderToken::AppData, kNone, kNone,
     "C:\\WINDOWS", kNone, false, "C:\\WINDOWS\\Application Data"},
    {"Windows in a drive root", FolderToken::AppData, kNone, kNone, "C:\\", kNone, false,
     "C:\\Application Data"},
    {"NT without AppData", FolderToken::AppData, kNone, kNone, "C:\\WINNT", kNone, true, kNone},
    {"9x without any folder", FolderToken::AppData, kNone, kNone, kNone, kNone, false, kNone},

    {"own", FolderToken::LocalAppData, "C:\\Local", kUserAppData, "C:\\WINNT", kNone, true,
     "C:\\Local"},
    {"NT from AppData", FolderToken::LocalAppData, kNone, kUserAppData, "C:\\WINNT", kNone, true,
     "C:\\Documents and Settings\\user\\Local Settings\\Application Data"},
    {"NT, AppData without backslash", FolderToken::LocalAppData, kNone, "AppData", kNone, kNone,
     true, "c:\\"},
    {"9x keeps AppData", FolderToken::LocalAppData, kNone, "C:\\WINDOWS\\Application Data",
     "C:\\WINDOWS", kNone, false, "C:\\WINDOWS\\Application Data"},
    {"9x without AppData", FolderToken::LocalAppData, kNone, kNone, "C:\\WINDOWS", kNone, false,
     "C:\\WINDOWS\\Application Data"},
    {"NT without AppData", FolderToken::LocalAppData, kNone, kNone, "C:\\WINNT", kNone, true, kNone},

    {"Windows 2000 without CSIDL_COMMON_APPDATA", FolderToken::AllUsersAppData, kNone,
     kUserAppData, "C:\\WINNT", kNone, true,
     "C:\\Documents and Settings\\All Users\\Application Data"},
    {"NT, AppData with one backslash", FolderToken::AllUsersAppData, kNone, "C:\\AppData", kNone,
     kNone, true, "c:\\"},
    {"9x keeps AppData", FolderToken::AllUsersAppData, kNone, "C:\\WINDOWS\\Application Data",
     kNone, kNone, false, "C:\\WINDOWS\\Application Data"},
    {"9x without AppData", FolderToken::AllUsersAppData, kNone, kNone, "C:\\WINDOWS", kNone,
     false, "C:\\WINDOWS\\Application Data"},
    {"NT without AppData", FolderToken::AllUsersAppData, kNone, kNone, "C:\\WINNT", kNone, true,
     kNone},

    {"own profile", FolderToken::UserDir, "C:\\Profiles\\me", kUserAppData, "C:\\WINNT", kNone,
     true, "C:\\Profiles\\me"},
    {"9x: the Windows folder", FolderToken::UserDir, kNone, "C:\\WINDOWS\\Application Data",
     "C:\\WINDOWS", kNone, false, "C:\\WINDOWS"},
    {"NT: the parent of AppData", FolderToken::UserDir, kNone, kUserAppData, "C:\\WINNT", kNone,
     true, "C:\\Documents and Settings\\user"},
    {"NT, AppData without backslash", FolderToken::UserDir, kNone, "AppData", kNone, kNone, true,
     "c:\\"},
    {"NT without AppData", FolderToken::UserDir, kNone, kNone, "C:\\WINNT", kNone, true, kNone},

    {"parent of the common AppData", FolderToken::AllUsersDir,
     "C:\\Documents and Settings\\All Users\\Application Data", kNone, kNone, kNone, true,
     "C:\\Documents and Settings\\All Users"},
    {"common AppData without backslash", FolderToken::AllUsersDir, "Common", kNone, kNone, kNone,
     true, "c:\\"},
    {"9x: the Windows folder", FolderToken::AllUsersDir, kNone, kUserAppData, "C:\\WINDOWS", kNone,
     false, "C:\\WINDOWS"},
    {"NT from AppData", FolderToken::AllUsersDir, kNone, kUserAppData, "C:\\WINNT", kNone, true,
     "C:\\Documents and Settings\\All Users"},
    {"NT, AppData with one backslash", FolderToken::AllUsersDir, kNone, "C:\\AppData", kNone,
     kNone, true, "c:\\"},
    {"NT without AppData", FolderToken::AllUsersDir, kNone, kNone, "C:\\WINNT", kNone, true, kNone},

    {"not a system folder", FolderToken::InstallDir, "C:\\x", kNone, kNone, kNone, true, kNone},
};

// Each row's answers fill FolderAnswers in member order. The buffer starts as "untouched", so a
// row that expects no value proves nothing was written when the call returns false.
TEST(ChooseFolderValue, TakesTheLookupOrItsFallback) {
  for (const ChoiceCase& c : kChoiceCases) {
    FolderAnswers answers = {c.own, c.appData, c.windows, c.programFiles, c.ntFamily};
    char value[260] = "untouched";
    bool found = ChooseFolderValue(c.token, answers, value);
    // Several rows share the same reason text, so the trace adds the token's number to every
    // failure.
    SCOPED_TRACE(std::string(c.why) + ", token " + std::to_string(static_cast<int>(c.token)));
    if (c.expected) {
      EXPECT_TRUE(found);
      EXPECT_STREQ(value, c.expected);
    } else {
      EXPECT_FALSE(found);
      EXPECT_STREQ(value, "untouched") << "a token without value keeps its text";
    }
  }
}

// appData is 3 + 250 + 2 = 255 characters. The NT LocalAppData fallback swaps its last component
// "b" for "Local Settings\\Application Data" after the 254-character parent. Only 5 more
// characters fit in 259, giving "...\\Local".
TEST(ChooseFolderValue, ALongAnswerIsCutInsideThePathBuffer) {
  std::string appData = "C:\\" + std::string(250, 'a') + "\\b";
  FolderAnswers answers = {nullptr, appData.c_str(), nullptr, nullptr, true};
  char value[261];
  // This sentinel sits just past the 260-byte path buffer, so it still reads 'x' only if nothing
  // was written beyond those 260 bytes.
  value[260] = 'x';
  ASSERT_TRUE(ChooseFolderValue(FolderToken::LocalAppData, answers, value));
  // 259 characters plus the terminator fill exactly 260 bytes.
  EXPECT_EQ(strlen(value), 259u);
  EXPECT_EQ(value[260], 'x');
  EXPECT_EQ(std::string(value), "C:\\" + std::string(250, 'a') + "\\Local");
}

}  // namespace
}  // namespace lading
