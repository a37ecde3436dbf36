// The checks before copying: folder levels and disk paths, the disk-space figures, the scan of
// the file table, the required file, and which other languages have an uninstaller to run.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "install/checks/disk_free.h"
#include "install/checks/disk_space_check.h"
#include "install/checks/disk_space.h"
#include "install/checks/folder_checks.h"
#include "install/checks/other_languages.h"
#include "install/checks/start_installation.h"
#include "install/checks/pre_installation_checks.h"
#include "install_test_support.h"
#include "temp_folder.h"

namespace lading {
namespace {

using lading_test::TestEntry;

// Each expected value is the character offset just past the root. "C:\\" is 3 characters,
// "\\\\server\\share\\" is 15 and "relative\\" is 9. A bare "\\\\server\\" has no share, so the
// offset stops after it at 9.
TEST(FolderLevels, FirstLevelToCreateComesAfterTheRoot) {
  struct Case { const char* path; u32 level; };
  const Case cases[] = {
      {"C:\\Program Files\\App\\", 3},
      {"\\\\server\\share\\App\\", 15},
      {"\\\\server\\share\\", 15},
      {"\\\\server\\", 9},  // no share: nothing below a root to create
      {"\\Apps\\Tool\\", 1},
      {"relative\\sub\\", 9},
      {"C:\\", 3},
  };
  for (const Case& c : cases) EXPECT_EQ(FirstFolderLevel(c.path), c.level) << c.path;
}

// A drive path is cut to its root in extended, and root gains a backslash when one is missing
// ("E:" becomes "E:\\"). A UNC path keeps its whole path with a trailing backslash. A relative
// path loses its backslash and gets an empty root.
TEST(DiskPaths, DrivesAreCutToTheirRootAndSharesKeepTheirPath) {
  struct Case { const char* path; const char* extended; const char* root; };
  const Case cases[] = {
      {"C:\\Program Files\\App\\", "C:\\", "C:\\"},
      {"d:\\", "d:\\", "d:\\"},
      {"E:", "E:", "E:\\"},
      {"\\\\server\\share\\App", "\\\\server\\share\\App\\", "\\\\server\\share\\App\\"},
      {"relative\\App\\", "relative\\App", ""},
  };
  for (const Case& c : cases) {
    char extended[260], root[260];
    DiskQueryPaths(c.path, extended, root);
    EXPECT_STREQ(extended, c.extended) << c.path;
    EXPECT_STREQ(root, c.root) << c.path;
  }
}

// Each test gets a fresh temp folder as its install folder. Files made by Existing are listed so
// TearDown can make them writable again before unlinking them, since some tests make them
// read-only.
class PreInstallation : public lading_test::InstallStateFixture {
 protected:
  void SetUp() override {
    InstallStateFixture::SetUp();
    folder_ = lading_test::MakeTempFolder("checks");
    ASSERT_FALSE(folder_.empty());
    SetInstallFolder(folder_);
  }
  void TearDown() override {
    for (const std::string& f : created_) {
      chmod(f.c_str(), 0644);
      unlink(f.c_str());
    }
    rmdir(folder_.c_str());
    InstallStateFixture::TearDown();
  }
  // A file of `size` bytes where an entry named `name` of the install folder goes.
  std::string Existing(const std::string& name, u32 size) {
    std::string path = folder_ + "\\" + name;
    std::ofstream(path, std::ios::binary) << std::string(size, 'x');
    created_.push_back(path);
    return path;
  }
  // extraFlags are ORed onto the entry's default flags instead of replacing them.
  TestEntry File(const std::string& name, u32 size, u32 extraFlags = 0) {
    TestEntry s;
    s.name = name;
    s.size = size;
    s.flags |= extraFlags;
    return s;
  }
  std::string folder_;
  std::vector<std::string> created_;
};

// A file is short of space unless the free space is more than what it needs. For 100 files of 1
// MB, each takes 256 clusters of 4 KB, so they need 100 MB, and the largest counts again for 101
// MB. That is short against exactly 100 MB free.
TEST_F(PreInstallation, SpaceFiguresRoundToClustersAndCountTheLargestFileTwice) {
  struct Case {
    const char* what;
    std::vector<TestEntry> files;
    u32 existingSize;  // of "app.dll" when not 0
    i32 freeKB;
    u32 clusterKB;
    bool shortOfSpace;
  };
  const u32 MB = 1048576;
  std::vector<TestEntry> hundred;
  for (int i = 0; i < 100; ++i) hundred.push_back(File("f" + std::to_string(i), MB));
  const Case cases[] = {
      // 10 bytes take a 4096-byte cluster, and the largest file counts once more: 8 KB.
      {"10 bytes need 8 KB", {File("small.txt", 10)}, 0, 8, 4, true},
      {"10 bytes fit into 9 KB", {File("small.txt", 10)}, 0, 9, 4, false},
      // 9000 bytes over an 8000-byte file: 12288 - 8192 more, plus the largest (12288): 16 KB.
      {"growth of a replaced file", {File("app.dll", 9000)}, 8000, 16, 4, true},
      {"growth of a replaced file fits", {File("app.dll", 9000)}, 8000, 17, 4, false},
      {"100 files of 1 MB and exactly 100 MB free", hundred, 0, 100 * 1024, 4, true},
      {"unknown free space always fits", hundred, 0, kFreeSpaceUnknown, 4, false},
      {"4 TB or more always fits", hundred, 0, kFreeSpaceHuge, 4, false},
  };
  for (const Case& c : cases) {
    UseTable(c.files);
    if (c.existingSize) Existing("app.dll", c.existingSize);
    u32 result = CheckDiskSpaceWith(c.freeKB, c.clusterKB);
    EXPECT_EQ((result & kSpaceShort) != 0, c.shortOfSpace) << c.what;
    // None of these entries asks to be replaced at once, so this bit never appears.
    EXPECT_EQ(result & kReplaceAtOnceInUse, 0u) << c.what;
  }
}

// The 50 MB entries (the other-platform file, the resident file and the folder entry) are skipped.
// The font and read-only file already exist at full size, which leaves app.exe and its repeat as
// the 2 MB.
TEST_F(PreInstallation, SpaceCheckSkipsWhatIsNotInstalledAndNotesExistingFiles) {
  const u32 MB = 1048576;
  TestEntry otherWindows = File("old.dll", 50 * MB);
  otherWindows.flags = 0x2000;  // Windows 95 only
  TestEntry resident = File("setup.ini", 50 * MB, SourceResident);
  TestEntry folder = File("data\\", 50 * MB, FolderEntry);
  TestEntry font = File("font.ttf", 10);
  font.destinationKind = lading::DestinationFonts;  // natively the Fonts folder falls back to the install folder
  TestEntry locked = File("readonly.txt", 10);
  UseTable({otherWindows, resident, folder, font, locked, File("app.exe", MB)});
  Existing("font.ttf", 10);
  std::string readOnly = Existing("readonly.txt", 10);
  chmod(readOnly.c_str(), 0444);
  u32 result = CheckDiskSpaceWith(3 * 1024, 4);  // 2 MB are needed: room enough
  EXPECT_EQ(result, 0u);
  EXPECT_TRUE(gState.readOnlyFilesFound);
  // Entry(3) is the font and Entry(5) is app.exe. Only the font existed before, so only it is
  // marked so the uninstaller leaves it.
  EXPECT_TRUE(FileEntryFlags(Entry(3)) & NoUninstall) << "an existing font is kept";
  EXPECT_FALSE(FileEntryFlags(Entry(5)) & NoUninstall);
  // Existing files count only their growth; with the full-size rule they are not looked at.
  UseTable({File("app.exe", MB), File("readonly.txt", MB)});
  Existing("app.exe", MB);
  EXPECT_EQ(CheckDiskSpaceWith(2045, 4), 0u) << "1 MB - 4 KB of growth, and 1 MB again";
  EXPECT_EQ(CheckDiskSpaceWith(2044, 4), kSpaceShort);
  lading_test::ProjectLanguage fullSize;
  fullSize.flags = FullSizeSpaceCheck;
  UseLanguage(fullSize);
  EXPECT_EQ(CheckDiskSpaceWith(3072, 4), kSpaceShort) << "2 MB, and 1 MB again";
  EXPECT_EQ(CheckDiskSpaceWith(3073, 4), 0u);
  // The flag was set by the earlier call that looked at readonly.txt, and it reads false after the
  // full-size check.
  EXPECT_FALSE(gState.readOnlyFilesFound) << "existing files were not looked at";
}

TEST_F(PreInstallation, ScanStripsInapplicableEntriesAndKeepsTheirRest) {
  // Bits 24 to 31 all say how the file is run (phase, document, wait, delete afterwards,
  // ask first, after the restart): written out here so that a narrower mask in the format
  // header leaves some of them on a file that is not installed.
  constexpr u32 kEveryRunBit = 0xFF000000;
  TestEntry foreign = File("nt4only.dll", 10,
                           ReplaceAtOnce | ScreenSaver | SelfRegister | SharedFile | kEveryRunBit);
  // The platform bits are replaced by a single other bit, so the scan treats the entry as not
  // installed. Afterwards only that bit and SharedFile remain.
  foreign.flags = (foreign.flags & ~lading_test::kAllPlatforms) | 0x10000;
  TestEntry download = File("big.cab", 10, Download);
  // Download is set, but config.ini already exists, so this entry needs no data. In the first scan
  // the flag is set by big.cab.
  TestEntry presentOnlyIfAbsent = File("config.ini", 10, OnlyIfAbsent | Download);
  TestEntry resident = File("setup.ini", 10, SourceResident | ReplaceAtOnce);
  UseTable({foreign, download, presentOnlyIfAbsent, resident});
  Existing("config.ini", 3);
  ScanFileTable();
  EXPECT_EQ(FileEntryFlags(Entry(0)), 0x10000u | SharedFile);
  EXPECT_EQ(FileEntryFlags(Entry(3)), lading_test::kAllPlatforms | SourceResident |
                                          ReplaceAtOnce)
      << "resident entries are not scanned";
  EXPECT_TRUE(gState.downloadsNeeded);
  // The flag is cleared by hand, so the second scan's result depends only on config.ini.
  gState.downloadsNeeded = false;
  UseTable({presentOnlyIfAbsent});
  ScanFileTable();
  EXPECT_FALSE(gState.downloadsNeeded) << "an existing only-if-absent file needs no data";
}

TEST_F(PreInstallation, ChecksResetThePositionAndStopAtTheFirstFailure) {
  // Settings whose required-file text (offset at 108) names a pattern.
  std::vector<u8> settings(200, 0);
  // The lambda writes offset 120 at the required-file field and the pattern from byte 120 on. It
  // clears 80 bytes first so a longer earlier pattern leaves no tail.
  auto requireFile = [&settings](const std::string& pattern) {
    WriteU32(&settings[kSettingsRequiredFileAt], 120);
    memset(&settings[120], 0, 80);
    memcpy(&settings[120], pattern.c_str(), pattern.size());
  };
  gState.settings = settings.data();
  gState.settingsSize = static_cast<u32>(settings.size());
  UseTable({File("a.txt", 10)});
  Existing("disk1.tag", 1);
  struct Case {
    const char* what;
    std::string required;
    std::string installFolder;
    bool folderChecked;
    bool passes;
    i32 outcome;
  };
  // Only the missing required file gives outcome 35, so requiredFileChecked is expected true in
  // every other row. In the last row the pattern is empty and folderChecked is already set, and
  // the checks pass although the folder is missing.
  const Case cases[] = {
      {"the required file is there (wildcards)", folder_ + "\\disk?.t*", folder_, false,
       true, 0},
      {"the required file is missing", folder_ + "\\disk2.tag", folder_, false, false, 35},
      {"the folder cannot be used", folder_ + "\\disk1.tag", folder_ + "missing/", false, false,
       5},
      {"the folder page checked the folder before", "", folder_ + "missing/", true, true, 0},
  };
  for (const Case& c : cases) {
    requireFile(c.required);
    SetInstallFolder(c.installFolder);
    gState.requiredFileChecked = false;
    gState.folderChecked = c.folderChecked;
    // Index 7, a null entry and outcome 99 are planted so the assertions show that every run
    // rewinds to -1 and the first entry and rewrites the outcome, whether it passes or fails.
    gState.entryIndex = 7;
    gState.currentEntry = nullptr;
    gState.outcomeCode = 99;
    EXPECT_EQ(RunPreInstallationChecks(), c.passes) << c.what;
    EXPECT_EQ(gState.outcomeCode, c.outcome) << c.what;
    EXPECT_EQ(gState.entryIndex, -1) << c.what;
    EXPECT_EQ(gState.currentEntry, Entry(0)) << c.what;
    EXPECT_EQ(gState.requiredFileChecked, c.outcome != 35) << c.what;
    if (c.passes) EXPECT_TRUE(gState.folderChecked) << c.what;
  }
}

// Only language 1 has both a product name and the uninstaller as the first entry of its table.
// Languages 2, 3 and 4 each miss one condition, and language 9 has no table at all.
TEST_F(PreInstallation, OnlyLanguagesWhoseFirstEntryIsTheUninstallerHaveOneToRun) {
  TestEntry uninstaller = File("uninst.exe", 10);
  uninstaller.kindBits = UninstallerEntry;
  lading_test::ProjectLanguage named;
  named.product = "Product";
  lading_test::ProjectLanguage unnamed;
  UseLanguage(named, 1);
  UseTable({uninstaller}, 1);
  UseLanguage(named, 2);
  UseTable({File("app.exe", 10), uninstaller}, 2);
  UseLanguage(unnamed, 3);
  UseTable({uninstaller}, 3);
  UseLanguage(named, 4);
  UseTable({}, 4);
  EXPECT_STREQ(OtherLanguageProduct(1), "Product");
  EXPECT_EQ(OtherLanguageProduct(2), nullptr) << "uninstaller not first";
  EXPECT_EQ(OtherLanguageProduct(3), nullptr) << "no product name";
  EXPECT_EQ(OtherLanguageProduct(4), nullptr) << "empty table";
  EXPECT_EQ(OtherLanguageProduct(9), nullptr) << "no such language";
}

}  // namespace
}  // namespace lading
