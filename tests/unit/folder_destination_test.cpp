// Destination paths of file entries and file references, natively: the install folder, the
// setup program's folder and custom folders are real here; the system's folders are not
// found, so their kinds fall back to the install folder.
#include <gtest/gtest.h>
#include <string.h>

#include <string>
#include <vector>

#include "install/extraction/destination_path.h"
#include "package/file_entry.h"
#include "folders/system_folders.h"
#include "core/install_state.h"
#include "install_test_support.h"

namespace lading {
namespace {

using lading_test::MakeEntry;
using lading_test::MakeTableOf;

// Points the install state's three path fields at the fixture's own buffers and restores the whole
// state afterwards, so each test can rewrite the folders with strcpy and read the result from
// workPath_.
class Destination : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = gState;
    gState.installFolder = installFolder_;
    gState.sourcePath = sourcePath_;
    gState.workPath = workPath_;
    strcpy(installFolder_, "C:\\Apps\\");
    strcpy(sourcePath_, "E:\\disk1\\setup.exe");
    // workPath_ starts as 'x' throughout and is twice the 260 bytes a path may use, so a write
    // past the limit lands in owned memory and shows as a changed byte.
    memset(workPath_, 'x', sizeof workPath_);
  }
  void TearDown() override { gState = saved_; }
  // Only the pointer and the size are stored, so the vector must stay alive and unmoved for as
  // long as references are resolved against it.
  void UseTable(std::vector<u8>* table) {
    gState.currentLanguage = 0;
    gState.fileTables[0] = table->data();
    gState.fileTableSizes[0] = static_cast<u32>(table->size());
  }
  char installFolder_[260];
  char sourcePath_[260];
  char workPath_[520];

 private:
  InstallState saved_;
};

// Kinds at or past kDestinationKindCount, 0xFFFFFFFF included, fall back to the install folder
// with the base name only; wholeName decides whether the entry's relative path is kept, and
// shellFolder is compared only for shell-folder rules.
TEST(RuleForDestinationKind, NamesEachKindsFolderAndFileName) {
  struct Case { DestinationKind kind; DestinationFolder folder; i32 shellFolder; bool wholeName; bool shared; };
  const Case cases[] = {
      {DestinationInstallTree, DestinationFolder::InstallFolder, 0, true, false},
      {DestinationWindows, DestinationFolder::WindowsFolder, 0, false, false},
      {DestinationSharedSystem, DestinationFolder::SharedFileFolder, 0, false, true},
      {DestinationFonts, DestinationFolder::ShellFolder, 0x14, false, true},
      {DestinationInstallFolder, DestinationFolder::InstallFolder, 0, false, false},
      {DestinationUserDesktop, DestinationFolder::ShellFolder, 0x10, false, false},
      {DestinationCommonDesktop, DestinationFolder::ShellFolder, 0x19, false, false},
      {DestinationTemp, DestinationFolder::TempFolder, 0, false, false},
      {DestinationCustom, DestinationFolder::CustomFolder, 0, false, false},
      {DestinationDocumentsTree, DestinationFolder::ShellFolder, 0x05, true, false},
      {DestinationAppDataTree, DestinationFolder::ShellFolder, 0x1a, true, false},
      {kDestinationKindCount, DestinationFolder::InstallFolder, 0, false, false},
      {static_cast<DestinationKind>(0xFFFFFFFF), DestinationFolder::InstallFolder, 0, false, false},
  };
  for (const Case& c : cases) {
    DestinationRule rule = RuleForDestinationKind(c.kind);
    EXPECT_EQ(rule.folder, c.folder) << c.kind;
    if (c.folder == DestinationFolder::ShellFolder) EXPECT_EQ(rule.shellFolder, c.shellFolder) << c.kind;
    EXPECT_EQ(rule.wholeName, c.wholeName) << c.kind;
    EXPECT_EQ(rule.sharedPlace, c.shared) << c.kind;
  }
}

TEST_F(Destination, BuildsThePathOfEachKindThatNeedsNoSystemFolder) {
  struct Case { u32 flags; u32 kind; std::string name; std::string custom; const char* expected; };
  const Case cases[] = {
      {0, DestinationInstallTree, "bin\\tool.exe", "", "C:\\Apps\\bin\\tool.exe"},
      {0, DestinationInstallFolder, "bin\\tool.exe", "", "C:\\Apps\\tool.exe"},
      {0, kDestinationKindCount, "bin\\tool.exe", "", "C:\\Apps\\tool.exe"},
      {0, DestinationCustom, "bin\\tool.exe", "#InstallDir#\\custom", "C:\\Apps\\custom\\tool.exe"},
      {0, DestinationCustom, "tool.exe", "#SourceDir#\\", "E:\\disk1\\tool.exe"},
      // An empty custom folder keeps the install folder rather than a relative path.
      {0, DestinationCustom, "tool.exe", "#nothing#", "C:\\Apps\\tool.exe"},
      // No Windows folder here: the install folder stays.
      {0, DestinationWindows, "bin\\tool.exe", "", "C:\\Apps\\tool.exe"},
      {0, DestinationDocumentsTree, "bin\\tool.exe", "", "C:\\Apps\\bin\\tool.exe"},
      // Used in place beside the setup program, whatever the kind.
      {SourceResident, DestinationWindows, "docs\\readme.txt", "", "E:\\disk1\\docs\\readme.txt"},
      // The optional blocks move the strings.
      {CheckVersion | HasFileTimes, DestinationInstallTree, "a.dll", "", "C:\\Apps\\a.dll"},
      {CheckLanguage, DestinationCustom, "a.dll", "#InstallDir#\\x", "C:\\Apps\\x\\a.dll"},
  };
  // GetDestinationPath returns 0 on success and leaves the path in gState.workPath; DocumentsTree
  // falls back to the install folder natively yet keeps "bin\" because its rule keeps the whole
  // name.
  for (const Case& c : cases) {
    std::vector<u8> entry = MakeEntry(c.flags, c.kind, c.name, c.custom);
    EXPECT_EQ(GetDestinationPath(entry.data()), 0) << c.kind << " " << c.name;
    EXPECT_STREQ(gState.workPath, c.expected) << c.kind << " " << c.name;
  }
}

// The setup program's folder, backslash included, prefixes the name; when sourcePath has no
// backslash, even when it is empty, the bare name remains.
TEST_F(Destination, SourceResidentFollowsTheSetupProgramsFolder) {
  struct Case { const char* sourcePath; const char* expected; };
  const Case cases[] = {
      {"E:\\setup.exe", "E:\\readme.txt"},
      {"setup.exe", "readme.txt"},
      {"", "readme.txt"},
  };
  std::vector<u8> entry = MakeEntry(SourceResident, 0, "readme.txt");
  for (const Case& c : cases) {
    strcpy(sourcePath_, c.sourcePath);
    GetDestinationPath(entry.data());
    EXPECT_STREQ(gState.workPath, c.expected) << c.sourcePath;
  }
}

// A cut path names another file: "x.ini.default" cut to 259 characters is "x.ini", which the
// replacement would delete. A destination that does not fit is refused, whole.
TEST_F(Destination, ADestinationThatDoesNotFitIsRefusedNeverCut) {
  // 3 + 250 + 1 = 254 characters; with "x.ini" that is 259, which with its terminator fills a
  // 260-byte path exactly, and "x.ini." is one over.
  const std::string folder = "C:\\" + std::string(250, 'f') + "\\";  // 254 characters
  struct Case {
    const char* what;
    u32 flags;
    u32 kind;
    std::string name, custom, source;
    i32 result;
    std::string expected;
  };
  const Case cases[] = {
      {"fills the buffer exactly", 0, 0, "x.ini", "", "", kDestinationFree, folder + "x.ini"},
      {"one character more", 0, 0, "x.ini.", "", "", kDestinationTooLong, ""},
      {"cut would be another file", 0, 0, "x.ini.default", "", "", kDestinationTooLong, ""},
      {"base name of a long name", 0, 4, "sub\\" + std::string(100, 'n'), "", "",
       kDestinationTooLong, ""},
      {"custom folder expands too long", 0, 8, "a.txt", "#InstallDir#\\" + std::string(20, 'c'),
       "", kDestinationTooLong, ""},
      {"beside a setup program in a long folder", SourceResident, 0, "readme.txt", "",
       folder + "setup.exe", kDestinationTooLong, ""},
  };
  for (const Case& c : cases) {
    strcpy(installFolder_, folder.c_str());
    strcpy(sourcePath_, c.source.c_str());
    // Refilled on each pass so the check on byte 260 sees only this case's writes; on refusal
    // workPath must read as empty.
    memset(workPath_, 'x', sizeof workPath_);
    std::vector<u8> entry = MakeEntry(c.flags, c.kind, c.name, c.custom);
    EXPECT_EQ(GetDestinationPath(entry.data()), c.result) << c.what;
    EXPECT_EQ(std::string(gState.workPath), c.expected) << c.what;
    // Index 260 is the first byte past a 260-byte path, so it must still hold the filler even when
    // the path fills the buffer exactly.
    EXPECT_EQ(gState.workPath[260], 'x') << c.what << ": nothing written past 260 bytes";
  }
}

TEST_F(Destination, StringsRunningPastTheRecordReadAsEmpty) {
  // Kind 8 with a custom folder; cutting three bytes and writing the shorter size into the
  // record's first word makes the last string run past recordSize.
  std::vector<u8> entry = MakeEntry(0, 8, "tool.exe", "#InstallDir#\\x");
  // recordSize ends inside string 9, and the storage ends with it.
  std::vector<u8> cut(entry.begin(), entry.end() - 3);
  WriteU32(&cut[0], static_cast<u32>(cut.size()));
  cut.shrink_to_fit();
  EXPECT_STREQ(FileEntryString(cut.data(), 9), "");
  GetDestinationPath(cut.data());
  // With that string read as empty the result matches the "#nothing#" row above: the install
  // folder is kept.
  EXPECT_STREQ(gState.workPath, "C:\\Apps\\tool.exe");

  // A recordSize below the fixed part leaves no strings at all.
  WriteU32(&cut[0], 10);
  EXPECT_STREQ(FileEntryString(cut.data(), 0), "");
}

TEST_F(Destination, SharedPlacesAskWhetherTheFileIsInUse) {
  // Natively the shared places fall back to the install folder; a file that is not there is
  // not in use.
  std::vector<u8> system = MakeEntry(0, 2, "missing-shared.dll");
  std::vector<u8> fonts = MakeEntry(0, 3, "missing-font.ttf");
  // A result of 0 here means the path was formed and the file, being absent, was not found in use;
  // for the font entry only this result is checked.
  EXPECT_EQ(GetDestinationPath(system.data()), 0);
  EXPECT_STREQ(gState.workPath, "C:\\Apps\\missing-shared.dll");
  EXPECT_EQ(GetDestinationPath(fonts.data()), 0);
}

TEST_F(Destination, FileReferencesNameAnEntryOrAreExpanded) {
  std::vector<u8> table = MakeTableOf({MakeEntry(0, 0, "bin\\tool.exe"),
                                       MakeEntry(SourceResident, 0, "readme.txt"),
                                       MakeEntry(0, 4, "docs\\guide.txt")});
  UseTable(&table);
  // Matching ignores case but the stored name is used, so "BIN\Tool.EXE" gives "bin\tool.exe";
  // "guide.txt" matches no entry, whose stored name is "docs\guide.txt", and passes through
  // unchanged, while "#InstallDir#" is expanded.
  struct Case { const char* text; const char* expected; };
  const Case cases[] = {
      {"BIN\\Tool.EXE", "C:\\Apps\\bin\\tool.exe"},
      {"readme.txt", "E:\\disk1\\readme.txt"},
      {"docs\\guide.txt", "C:\\Apps\\guide.txt"},
      {"guide.txt", "guide.txt"},
      {"#InstallDir#\\data.ini", "C:\\Apps\\data.ini"},
      {"", ""},
  };
  for (const Case& c : cases) {
    // destination starts as "old" so that an empty reference must overwrite it; each result lands
    // in both workPath and destination.
    char destination[260] = "old";
    ResolveFileReference(destination, c.text);
    EXPECT_STREQ(gState.workPath, c.expected) << c.text;
    EXPECT_STREQ(destination, c.expected) << c.text;
  }
  // Callers pass workPath itself, text and destination alike.
  strcpy(gState.workPath, "bin\\tool.exe");
  // The same buffer serves as text, destination and workPath, and the result must still be the
  // resolved path.
  ResolveFileReference(gState.workPath, gState.workPath);
  EXPECT_STREQ(gState.workPath, "C:\\Apps\\bin\\tool.exe");
}

// The table holds an intact first entry and a second whose recordSize is spoiled; the walk must
// still find the first, and take the second only when its size is intact.
TEST_F(Destination, AFileTableWalkStopsAtABrokenEntry) {
  std::vector<u8> first = MakeEntry(0, 0, "one.txt");
  std::vector<u8> second = MakeEntry(0, 0, "two.txt");
  struct Case { const char* why; u32 secondSize; u32 count; };
  const Case cases[] = {
      {"recordSize past the table", static_cast<u32>(second.size()) + 1, 2},
      {"recordSize 0", 0, 2},
      {"recordSize below the fixed part", 12, 2},
      {"count larger than the entries", static_cast<u32>(second.size()), 50},
  };
  for (const Case& c : cases) {
    std::vector<u8> broken = second;
    WriteU32(&broken[0], c.secondSize);
    std::vector<u8> table = MakeTableOf({first, broken});
    // Overwrites the table's leading count; 50 claims far more entries than the two stored, so the
    // walk must end with the table's bytes.
    WriteU32(&table[0], c.count);
    table.shrink_to_fit();
    UseTable(&table);
    char destination[260];
    ResolveFileReference(destination, "one.txt");
    EXPECT_STREQ(destination, "C:\\Apps\\one.txt") << c.why;
    ResolveFileReference(destination, "two.txt");
    // A name matched by no entry falls through as plain text, which is why a broken second entry
    // gives "two.txt" unchanged.
    if (c.secondSize == second.size())
      EXPECT_STREQ(destination, "C:\\Apps\\two.txt") << c.why;
    else
      EXPECT_STREQ(destination, "two.txt") << c.why << ": not taken from a broken entry";
  }
}

}  // namespace
}  // namespace lading
