// The uninstall log that FinishInstallation appends to the uninstaller file, byte for byte:
// records relative to the uninstaller's folder or absolute, their flags, the count, the header
// written over the file's last 8 bytes, the language's data and one end record.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "install/finish/finish_installation.h"
#include "install/finish/record_path.h"
#include "install/finish/uninstall_log.h"
#include "install_test_support.h"
#include "platform/fault_injection.h"
#include "platform/file.h"
#include "temp_folder.h"

namespace lading {
namespace {

using lading_test::TestEntry;
using lading_test::WriteText;

std::string U16(u32 v) { return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; }
std::string U32(u32 v) { return U16(v & 0xFFFF) + U16(v >> 16); }
std::string Counted(const std::string& s) { return U16(static_cast<u32>(s.size())) + s; }
std::string Record(const std::string& folder, const std::string& name, u8 flags) {
  return Counted(folder) + Counted(name) + std::string(1, static_cast<char>(flags));
}

TEST(UninstallLogPaths, RecordsNameFoldersRelativeToTheUninstallerOrAbsolute) {
  struct Case { const char* path; const char* folder; const char* name; };
  const Case cases[] = {
      {"C:\\App\\readme.txt", ".", "readme.txt"},
      {"c:\\app\\Bin\\tool.dll", ".\\Bin", "tool.dll"},  // compared ignoring case
      {"C:\\App\\a\\b\\deep.dat", ".\\a\\b", "deep.dat"},
      {"C:\\App\\data\\", ".\\data", ""},  // a folder entry
      {"C:\\Windows\\System32\\sys.dll", "C:\\Windows\\System32", "sys.dll"},
      {"C:\\Application\\x.dll", "C:\\Application", "x.dll"},  // only a prefix of the name
      {"nofolder", "", "nofolder"},
  };
  for (const Case& c : cases) {
    char folder[260], name[260];
    SplitRecordPath(c.path, "C:\\App\\", folder, name);
    EXPECT_STREQ(folder, c.folder) << c.path;
    EXPECT_STREQ(name, c.name) << c.path;
  }
}

class UninstallLog : public lading_test::InstallStateFixture {
 protected:
  void SetUp() override {
    InstallStateFixture::SetUp();
    folder_ = lading_test::MakeTempFolder("log");
    ASSERT_FALSE(folder_.empty());
    // Native paths: the install folder's "\" and what follows it make names inside folder_.
    SetInstallFolder(folder_);
    uninstaller_ = folder_ + "\\uninst.exe";
    strcpy(gState.uninstallerPath, uninstaller_.c_str());
    strcpy(gState.uninstallerFolder, (folder_ + "\\").c_str());
    std::vector<TestEntry> shapes(11);
    shapes[0].name = "uninst.exe";
    shapes[0].kindBits = UninstallerEntry;
    shapes[1].name = "readme.txt";
    shapes[2].name = "bin\\tool.dll";
    shapes[2].destinationKind = lading::DestinationInstallTree;
    shapes[2].flags |= SelfRegister | SharedFile;
    shapes[3].name = "sys.dll";
    shapes[3].destinationKind = lading::DestinationCustom;
    shapes[3].customFolder = "C:\\Windows\\System32";
    shapes[3].flags |= SharedFile | ReplaceAtOnce;
    shapes[4].name = "font.ttf";
    shapes[4].destinationKind = lading::DestinationFonts;
    shapes[5].name = "types.tlb";
    shapes[5].flags |= SelfRegister;
    shapes[5].fileOptions = TypeLibrary;
    shapes[6].name = "private.dat";
    shapes[6].flags |= NoUninstall;
    shapes[7].name = "data\\";
    shapes[7].destinationKind = lading::DestinationInstallTree;
    shapes[7].flags |= FolderEntry | NoUninstall;
    shapes[8].name = "failed.dll";
    shapes[9].name = "waiting.dll";
    shapes[10].name = "other-windows.dll";
    UseTable(shapes);
    const EntryStatus statuses[] = {StatusNone,
                                    StatusNew,
                                    StatusReplaced,
                                    StatusAtRestart,
                                    StatusUnchanged,
                                    StatusNew,
                                    StatusNew,
                                    StatusNone,
                                    StatusFailed,
                                    StatusDeferred,
                                    StatusNone};
    for (u32 i = 0; i < 11; ++i) SetFileEntryStatus(Entry(i), statuses[i]);
    uninstallData_ = U16(0x1237) + U16(0) + U32(6) + U32(2) + Counted("");
    gState.uninstallData[0] = reinterpret_cast<u8*>(&uninstallData_[0]);
    gState.uninstallDataSizes[0] = static_cast<u32>(uninstallData_.size());
    gState.copyStarted = true;
  }
  void TearDown() override {
    unlink(uninstaller_.c_str());
    rmdir(folder_.c_str());
    InstallStateFixture::TearDown();
  }
  // The records of the table above, in order, and their count.
  std::string Records() const {
    return U32(6) + Record(".", "readme.txt", 0) + Record(".\\bin", "tool.dll", FileRecordSelfRegistered) +
           Record("C:\\Windows\\System32", "sys.dll", FileRecordShared | FileRecordReplaceAtOnce) +
           Record(".", "font.ttf", FileRecordFont) + Record(".", "types.tlb", FileRecordTypeLibrary) +
           Record(".\\data", "", 0);
  }
  std::string Group() const {
    std::string records = Records();
    return U16(0x1235) + U16(0) + U32(static_cast<u32>(records.size())) + records + uninstallData_;
  }
  std::string EndRecord() const { return U16(0x7F7F) + U16(2) + U32(0); }

  std::string folder_, uninstaller_, uninstallData_;
  const std::string image_ = std::string("MZ\x90\0image", 9);
  friend struct UninstallLog_AnyFailedCallLeavesTheFileAsItWasAndReportsTheUninstaller_Test;
};

TEST_F(UninstallLog, FirstInstallationOverwritesThePlaceholderAndEndsWithOneEndRecord) {
  WriteText(uninstaller_, image_ + "PLACEHLD");
  FinishInstallation();
  EXPECT_EQ(lading_test::ReadWholeText(uninstaller_), image_ + Group() + EndRecord());
  EXPECT_FALSE(gState.copyStarted);
  EXPECT_EQ(gState.outcomeCode, 0);
}

TEST_F(UninstallLog, ReusedUninstallerGainsASecondGroupAndStillOneEndRecord) {
  WriteText(uninstaller_, image_ + "PLACEHLD");
  FinishInstallation();
  gState.copyStarted = true;
  FinishInstallation();
  EXPECT_EQ(lading_test::ReadWholeText(uninstaller_), image_ + Group() + Group() + EndRecord());
}

TEST_F(UninstallLog, NothingIsWrittenAfterAFailureOrWithoutRoomForTheHeader) {
  // A file too short to end with a header cannot take a log: the product could not be
  // removed, so the installation reports it (19, naming the uninstaller).
  struct Case { const char* what; i32 outcome; std::string file; i32 expected; };
  const Case cases[] = {
      {"the installation failed", 22, image_ + "PLACEHLD", 22},
      {"a file shorter than a header", 0, "MZ", 19},
  };
  for (const Case& c : cases) {
    WriteText(uninstaller_, c.file);
    gState.outcomeCode = c.outcome;
    gState.copyStarted = true;
    FinishInstallation();
    EXPECT_EQ(lading_test::ReadWholeText(uninstaller_), c.file) << c.what;
    EXPECT_EQ(gState.outcomeCode, c.expected) << c.what;
    EXPECT_FALSE(gState.copyStarted) << c.what;
  }
  EXPECT_STREQ(gState.currentFilePath, uninstaller_.c_str());
}

// Every file call of the log's writing fails in turn, for a first installation and for one
// that reuses the uninstaller: the log is either whole, or the file is exactly as it was (the
// earlier installation's end record back in place) and the outcome names the uninstaller.
TEST_F(UninstallLog, AnyFailedCallLeavesTheFileAsItWasAndReportsTheUninstaller) {
  struct Case { const char* what; std::string before; u32 error; i32 outcome; };
  const Case cases[] = {
      {"first installation", image_ + "PLACEHLD", file_error::kAccessDenied, 19},
      {"reused uninstaller", image_ + Group() + EndRecord(), file_error::kAccessDenied, 19},
      {"reused uninstaller, disk full", image_ + Group() + EndRecord(), 112, 20},
  };
  for (const Case& c : cases) {
    struct Walk { UninstallLog* test; const Case* c; u32 failures, writes; } walk{this, &c, 0, 0};
    u32 calls = WalkFaults(
        FaultSite::File, c.error,
        [](void* context, u32 failed) {
          Walk* w = static_cast<Walk*>(context);
          const Case& c = *w->c;
          std::string where = std::string(c.what) + ", failed call " + std::to_string(failed);
          WriteText(w->test->uninstaller_, c.before);
          gState.outcomeCode = 0;
          gState.currentFilePath[0] = 0;
          gState.copyStarted = true;
          FinishInstallation();
          std::string after = lading_test::ReadWholeText(w->test->uninstaller_);
          if (gState.outcomeCode == 0) {
            std::string before = c.before.substr(0, c.before.size() - 8);
            EXPECT_EQ(after, before + w->test->Group() + w->test->EndRecord()) << where;
            return;
          }
          // Open fails with 16; a failed size, seek, read or close with 19; a failed write with
          // the outcome of its error.
          ++w->failures;
          if (gState.outcomeCode == c.outcome) ++w->writes;
          EXPECT_TRUE(gState.outcomeCode == c.outcome || gState.outcomeCode == 16 ||
                      gState.outcomeCode == 19)
              << where << ": outcome " << gState.outcomeCode;
          EXPECT_STREQ(gState.currentFilePath, w->test->uninstaller_.c_str()) << where;
          EXPECT_TRUE(after == c.before) << where << ": the file is not as it was";
        },
        &walk);
    // Open, size, seek, read, seek, placeholder, 6 records, position, seek, header, count,
    // seek, data, end record, close: each of them ends the log.
    EXPECT_GE(walk.failures, 20u) << c.what << " (" << calls << " calls)";
    EXPECT_GE(walk.writes, 10u) << c.what;
  }
}

TEST_F(UninstallLog, NoUninstallerMeansNoLogAndNoFile) {
  gState.uninstallerPath[0] = 0;
  FinishInstallation();
  EXPECT_NE(access(uninstaller_.c_str(), F_OK), 0);
  EXPECT_FALSE(gState.copyStarted);
}

}  // namespace
}  // namespace lading
