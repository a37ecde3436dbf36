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
#include "install/finish/uninstall_log.h"
#include "install_test_support.h"

namespace lading {
namespace {

using lading_test::TestEntry;
using lading_test::WriteText;

std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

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
    char pattern[] = "/tmp/lt_log_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    // Native paths: the install folder's "\" and what follows it make names inside folder_.
    SetInstallFolder(folder_ + "/");
    uninstaller_ = folder_ + "/\\uninst.exe";
    strcpy(gState.uninstallerPath, uninstaller_.c_str());
    strcpy(gState.uninstallerFolder, (folder_ + "/\\").c_str());
    std::vector<TestEntry> specs(11);
    specs[0].name = "uninst.exe";
    specs[0].kindBits = UninstallerEntry;
    specs[1].name = "readme.txt";
    specs[2].name = "bin\\tool.dll";
    specs[2].destinationKind = lading::DestinationInstallTree;
    specs[2].flags |= SelfRegister | SharedFile;
    specs[3].name = "sys.dll";
    specs[3].destinationKind = lading::DestinationCustom;
    specs[3].customFolder = "C:\\Windows\\System32";
    specs[3].flags |= SharedFile | ReplaceAtOnce;
    specs[4].name = "font.ttf";
    specs[4].destinationKind = lading::DestinationFonts;
    specs[5].name = "types.tlb";
    specs[5].flags |= SelfRegister;
    specs[5].fileOptions = TypeLibrary;
    specs[6].name = "private.dat";
    specs[6].flags |= NoUninstall;
    specs[7].name = "data\\";
    specs[7].destinationKind = lading::DestinationInstallTree;
    specs[7].flags |= FolderEntry | NoUninstall;
    specs[8].name = "failed.dll";
    specs[9].name = "waiting.dll";
    specs[10].name = "other-windows.dll";
    UseTable(specs);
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
           Record(".", "font.ttf", FileRecordFont) + Record(".", "types.tlb", 0) +
           Record(".\\data", "", 0);
  }
  std::string Group() const {
    std::string records = Records();
    return U16(0x1235) + U16(0) + U32(static_cast<u32>(records.size())) + records + uninstallData_;
  }
  std::string EndRecord() const { return U16(0x7F7F) + U16(2) + U32(0); }

  std::string folder_, uninstaller_, uninstallData_;
  const std::string image_ = std::string("MZ\x90\0image", 9);
};

TEST_F(UninstallLog, FirstInstallationOverwritesThePlaceholderAndEndsWithOneEndRecord) {
  WriteText(uninstaller_, image_ + "PLACEHLD");
  FinishInstallation();
  EXPECT_EQ(Contents(uninstaller_), image_ + Group() + EndRecord());
  EXPECT_FALSE(gState.copyStarted);
  EXPECT_EQ(gState.outcomeCode, 0);
}

TEST_F(UninstallLog, ReusedUninstallerGainsASecondGroupAndStillOneEndRecord) {
  WriteText(uninstaller_, image_ + "PLACEHLD");
  FinishInstallation();
  gState.copyStarted = true;
  FinishInstallation();
  EXPECT_EQ(Contents(uninstaller_), image_ + Group() + Group() + EndRecord());
}

TEST_F(UninstallLog, NothingIsWrittenAfterAFailureOrWithoutRoomForTheHeader) {
  struct Case { const char* what; i32 outcome; std::string file; };
  const Case cases[] = {
      {"the installation failed", 22, image_ + "PLACEHLD"},
      {"a file shorter than a header", 0, "MZ"},
  };
  for (const Case& c : cases) {
    WriteText(uninstaller_, c.file);
    gState.outcomeCode = c.outcome;
    gState.copyStarted = true;
    FinishInstallation();
    EXPECT_EQ(Contents(uninstaller_), c.file) << c.what;
    EXPECT_EQ(gState.outcomeCode, c.outcome) << c.what;
    EXPECT_FALSE(gState.copyStarted) << c.what;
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
