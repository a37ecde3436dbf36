// The default destination folder of each language, its memory across language switches, and
// the choice of the background picture for the screen.
#include <set>

#include "package/default_folder.h"
#include "package/screen_choice.h"
#include "package_test_support.h"
#include "messages/text_table.h"
#include "writer/small_records.h"

namespace lading_test {
namespace {

using lading::gState;

// Set of folders that IsKnownFolder treats as existing; it points at a local of the running test,
// so it must be assigned before TakeRecordedFolder is called and is not valid once that test
// returns.
const std::set<std::string>* gFolders;
bool IsKnownFolder(const char* path) { return gFolders->count(path) != 0; }

// TakeRecordedFolder rewrites the buffer in place and returns whether a folder was taken; with
// parent set it goes one level higher. For "C:\\Apps\\Tool\\tool.exe" the text becomes
// "C:\\Apps\\Tool" without parent and "C:\\Apps" with it, and the recorded folder "C:\\Apps\\Tool"
// gives the same two results.
TEST(RecordedFolder, ProgramFileOrFolderBecomesTheFolderToUse) {
  const std::set<std::string> folders = {"C:\\Apps", "C:\\Apps\\Tool", "D:\\Data.v2", "E:\\"};
  gFolders = &folders;
  struct Case {
    const char* recorded;
    bool parent;
    bool used;
    const char* result;
  };
  const Case cases[] = {
      {"C:\\Apps\\Tool\\tool.exe", true, true, "C:\\Apps"},
      {"C:\\Apps\\Tool\\tool.exe", false, true, "C:\\Apps\\Tool"},
      {"C:\\Apps\\Tool", true, true, "C:\\Apps"},
      {"C:\\Apps\\Tool", false, true, "C:\\Apps\\Tool"},
      {"D:\\Data.v2", false, true, "D:\\Data.v2"},
      {"E:\\", false, true, "E:\\"},
      {"C:\\Missing\\tool.exe", false, false, nullptr},   // the folder is gone as well
      {"C:\\Apps\\Tool\\readme", false, false, nullptr},  // no file name: no "." after the cut
      {"tool.exe", true, false, nullptr},                 // no backslash to cut at
      {"", false, false, nullptr},
  };
  // The recorded text is copied into a writable kPathCapacity buffer because the call changes it;
  // the result is only compared when the folder was taken.
  for (const Case& c : cases) {
    char text[lading::kPathCapacity];
    lading::CopyText(text, c.recorded, sizeof text);
    EXPECT_EQ(lading::TakeRecordedFolder(text, c.parent, IsKnownFolder), c.used) << c.recorded;
    if (c.used) {
      EXPECT_STREQ(text, c.result) << c.recorded;
    }
  }
}

// StripQuotes keeps the text between an opening quote at the start and the next quote, dropping
// anything after it such as " /run"; a quote that is not the first character, or one left
// unclosed, leaves the text untouched.
TEST(RecordedFolder, QuotesAroundTheTextAreRemoved) {
  struct Case {
    const char* text;
    const char* result;
  };
  const Case cases[] = {
      {"\"C:\\Program Files\\App\"", "C:\\Program Files\\App"},
      {"\"C:\\App\\app.exe\" /run", "C:\\App\\app.exe"},
      {"\"C:\\App", "\"C:\\App"},  // no closing quote: kept as it is
      {"C:\\\"App\"", "C:\\\"App\""},
      {"\"\"", ""},
  };
  for (const Case& c : cases) {
    char text[lading::kPathCapacity];
    lading::CopyText(text, c.text, sizeof text);
    lading::StripQuotes(text);
    EXPECT_STREQ(text, c.result);
  }
}

// The short form "PROGRA~1" comes back unchanged, so a caller cannot count on it being lengthened
// here.
TEST(RecordedFolder, StoredNamesLeaveThePathAsItIsNatively) {
  char path[lading::kPathCapacity] = "C:\\PROGRA~1\\App";
  lading::UseStoredNames(path);
  EXPECT_STREQ(path, "C:\\PROGRA~1\\App");
}

class LanguageFolderTest : public PackageTest {};

// One settings record and five language records, one per folder rule; their order fixes each one's
// index in languageFolders. "#PARENT#" is in capitals here, while the next test writes it in lower
// case.
TEST_F(LanguageFolderTest, EachLanguageStartsFromItsDefaultText) {
  PackageParts p;
  p.records.push_back(SettingsChunkBytes());
  LanguageRecord first = Language("L0", "C:\\First");
  LanguageRecord parent = Language("L1", "#PARENT#");
  LanguageRecord none = Language("L2", "");
  // Resetting the optional leaves the record with no folder text at all, rather than an empty one.
  none.defaultFolder.reset();
  LanguageRecord expanded = Language("L3", "C:\\#NoSuchFolder#Sub");
  // No registry natively: the recorded folder is not found and the default text stays.
  LanguageRecord keyed = Language("L4", "C:\\Keyed");
  keyed.folderKey = "Software\\Lading\\Test";
  keyed.folderIniFile = "test.ini";
  keyed.folderIniSection = "Setup";
  keyed.folderIniKey = "Folder";
  for (const LanguageRecord& r : {first, parent, none, expanded, keyed})
    p.records.push_back(LanguageChunkBytes(r));
  ASSERT_TRUE(LoadBytes(p.Build()));
  // "#parent#" without a recorded folder, and an absent text, keep the folder that the
  // previous language left in installFolder.
  EXPECT_STREQ(gState.languageFolders[0], "C:\\First");
  EXPECT_STREQ(gState.languageFolders[1], "C:\\First");
  EXPECT_STREQ(gState.languageFolders[2], "C:\\First");
  // The unknown "#NoSuchFolder#" becomes empty, so "C:\\" and "Sub" join into "C:\\Sub".
  EXPECT_STREQ(gState.languageFolders[3], "C:\\Sub") << "folder variables expanded";
  EXPECT_STREQ(gState.languageFolders[4], "C:\\Keyed");
  EXPECT_STREQ(gState.installFolder, "C:\\First");
}

// Text planted in installFolder before the load must not reach language 0: with no earlier
// language, "#parent#" gives an empty folder.
TEST_F(LanguageFolderTest, FirstLanguageStartsFromAnEmptyFolder) {
  PackageParts p;
  p.records = {SettingsChunkBytes(), LanguageChunkBytes(Language("L0", "#parent#"))};
  lading::CopyText(gState.installFolder, "Z:\\Stale", lading::kPathCapacity);
  ASSERT_TRUE(LoadBytes(p.Build()));
  EXPECT_STREQ(gState.languageFolders[0], "");
  EXPECT_STREQ(gState.installFolder, "");
}

// installFolder holds the folder of the current language, and SelectLanguage stores it for the
// language being left before loading the next one. Trace: "D:\\Chosen" typed under 0, then
// switching to 1 gives "C:\\App1"; "E:\\Other" typed under 1, then switching to 0 gives back
// "D:\\Chosen", and 1 again gives "E:\\Other".
TEST_F(LanguageFolderTest, FolderTypedForALanguageIsKeptAcrossSwitches) {
  ASSERT_TRUE(LoadBytes(BasicPackage(2).Build()));
  EXPECT_STREQ(gState.installFolder, "C:\\App0");
  lading::CopyText(gState.installFolder, "D:\\Chosen", lading::kPathCapacity);
  lading::SelectLanguage(1);
  EXPECT_STREQ(gState.installFolder, "C:\\App1");
  EXPECT_STREQ(lading::GetTextIn(gState.currentRecord, gState.currentRecordSize, 0, 0),
               "L1 welcome");
  lading::CopyText(gState.installFolder, "E:\\Other", lading::kPathCapacity);
  lading::SelectLanguage(0);
  EXPECT_STREQ(gState.installFolder, "D:\\Chosen");
  lading::SelectLanguage(1);
  EXPECT_STREQ(gState.installFolder, "E:\\Other");
  lading::SelectLanguage(2);  // not a group of this package: nothing changes
  EXPECT_EQ(gState.currentLanguage, 1);
  // A negative group is ignored in the same way as one past the count.
  lading::SelectLanguage(-1);
  EXPECT_EQ(gState.currentLanguage, 1);
}

// ChooseScreenSize, given a 1024x768 screen, returns an index into the list, or -1 when the list
// is empty. In the first case 1280x1024 and 1152x864 both cover the screen and the smaller,
// 1152x864, wins at index 2; in the second neither covers, so the larger, 800x600, is taken.
TEST(ScreenChoice, ExactMatchElseSmallestCoveringElseLargestSmaller) {
  struct Case {
    std::vector<ScreenSize> sizes;
    int32_t chosen;
  };
  const Case cases[] = {
      {{{800, 600}, {1280, 1024}, {1152, 864}}, 2},
      {{{800, 600}, {640, 480}}, 0},
      {{{640, 480}, {800, 600}}, 1},
      {{{800, 600}, {1024, 768}, {1280, 1024}}, 1},
      {{{1280, 1024}, {1024, 768}}, 1},
      {{{1600, 1200}, {1280, 1024}}, 1},
      {{{1280, 1024}, {1280, 1024}}, 0},  // ties keep the earlier entry
      {{{1024, 600}, {2000, 2000}}, 0},   // reaches the screen width: preferred to none
      {{}, -1},
  };
  for (const Case& c : cases) {
    // The encoded list opens with its 4-byte count, so the sizes start 4 bytes in and the count is
    // passed separately.
    Bytes list = EncodeScreenSizes(c.sizes);
    EXPECT_EQ(
        lading::ChooseScreenSize(list.data() + 4, static_cast<uint32_t>(c.sizes.size()), 1024, 768),
        c.chosen);
  }
}

}  // namespace
}  // namespace lading_test
