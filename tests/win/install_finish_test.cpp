// The end of an installation under Windows: the log appended to a copy of the real
// uninstaller program, the Uninstall key only when the language asks for it, and the folder
// record in the registry and an INI file.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "install_test_support.h"
#include "install/finish/finish_installation.h"
#include "install/checks/other_languages.h"
#include "install/finish/uninstall_log.h"
#include "install_support.h"
#include "temp_folder.h"

namespace {

using lading::gState;
using lading::u16;
using lading::u32;
using lading::u8;
using lading_test::TestEntry;

// Two bytes, low byte first: U16(0x0102) gives "\x02\x01". Only the low 16 bits of v survive,
// because each byte goes through a char cast.
std::string U16(u32 v) { return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; }
// Four bytes with the low half first, so the whole value is little-endian like the other fields of
// the expected log.
std::string U32(u32 v) { return U16(v & 0xFFFF) + U16(v >> 16); }
// A two-byte length followed by the text with no terminating zero: Counted("app.exe") is 9 bytes,
// and its first two are 7 and 0.
std::string Counted(const std::string& s) { return U16(static_cast<u32>(s.size())) + s; }

// Each test starts from an install folder that holds a copy of the uninstaller program as
// extraction leaves it. It also has a three-entry table and uses registry key names unique to this
// process.
class FinishUnderWindows : public lading_test::InstallStateFixture {
 protected:
  void SetUp() override {
    InstallStateFixture::SetUp();
    folder_ = lading_test::MakeTempFolder("finish");
    SetInstallFolder(folder_);
    image_ = lading_test::ReadText(lading_test::ProgramFolder() + "uninstaller.exe");
    ASSERT_GT(image_.size(), 1024u);
    uninstaller_ = folder_ + "uninst.exe";
    // As the extraction loop writes it: the program, then 8 bytes that stand for a header.
    lading_test::WriteText(uninstaller_, image_ + std::string(8, '\0'));
    strcpy(gState.uninstallerPath, uninstaller_.c_str());
    strcpy(gState.uninstallerFolder, folder_.c_str());
    TestEntry uninstallerEntry;
    uninstallerEntry.name = "uninst.exe";
    uninstallerEntry.kindBits = lading::UninstallerEntry;
    TestEntry program;
    program.name = "bin\\app.exe";
    program.destinationKind = lading::DestinationInstallTree;
    TestEntry system;
    system.name = "shared.dll";
    system.destinationKind = lading::DestinationCustom;
    system.customFolder = "#System#";
    system.flags |= lading::SharedFile;
    // The table order gives the indexes used below: 0 is the uninstaller, 1 the program, 2 the
    // shared file.
    UseTable({uninstallerEntry, program, system});
    // One new file and one unchanged file: the first test expects a record for each, so an
    // unchanged entry is still logged.
    lading::SetFileEntryStatus(Entry(1), lading::StatusNew);
    lading::SetFileEntryStatus(Entry(2), lading::StatusUnchanged);
    // The process id keeps parallel runs from sharing keys. TearDown deletes both keys whether or
    // not a test created them.
    product_ = "LadingTest Finish " + std::to_string(GetCurrentProcessId());
    uninstallKey_ = std::string(lading::kUninstallKeyPrefix) + product_;
    folderKey_ = "Software\\LadingTest Finish " + std::to_string(GetCurrentProcessId());
    ini_ = folder_ + "setup.ini";
    gState.copyStarted = true;
  }
  void TearDown() override {
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, uninstallKey_.c_str());
    RegDeleteKeyA(HKEY_CURRENT_USER, folderKey_.c_str());
    InstallStateFixture::TearDown();
  }
  void UseFlags(u16 flags, u32 folderKeyRoot) {
    lading_test::ProjectLanguage shape;
    shape.flags = flags;
    shape.product = product_;
    shape.folderKeyRoot = folderKeyRoot;
    shape.folderKey = folderKey_;
    shape.folderValue = "InstallPath";
    shape.iniFile = ini_;
    shape.iniSection = "Setup";
    shape.iniKey = "Folder";
    UseLanguage(shape);
  }
  // Returned without a final backslash, the form in which the shared file's record below holds the
  // folder that "#System#" resolves to.
  std::string SystemFolder() {
    char path[MAX_PATH];
    GetSystemDirectoryA(path, MAX_PATH);
    return path;
  }

  std::string folder_, image_, uninstaller_, product_, uninstallKey_, folderKey_, ini_;
};

TEST_F(FinishUnderWindows, LogFollowsTheProgramAndTheProductIsRegisteredForRemoval) {
  UseFlags(lading::RegisterForRemoval, 2);
  lading::FinishInstallation();
  // A record count of 2, then for each file its folder, its name and one flag byte. The program is
  // under ".\\bin", relative to the install folder, with flag 0. The shared file is under the
  // system folder with FileRecordShared. The uninstaller's own entry has no record.
  std::string records = U32(2) + Counted(".\\bin") + Counted("app.exe") + std::string(1, '\0') +
                        Counted(SystemFolder()) + Counted("shared.dll") +
                        std::string(1, static_cast<char>(lading::FileRecordShared));
  // The program bytes stay but the eight zero bytes after them are gone. The log starts where the
  // program ends: two 16-bit values, the records' 32-bit length, the records, then a closing pair
  // of 16-bit values and a zero 32-bit value.
  std::string expected = image_ + U16(0x1235) + U16(0) + U32(static_cast<u32>(records.size())) +
                         records + U16(0x7F7F) + U16(2) + U32(0);
  std::string written = lading_test::ReadText(uninstaller_);
  // Sizes are compared separately so that a mismatch prints two numbers instead of the whole
  // binary file.
  EXPECT_EQ(written.size(), expected.size());
  EXPECT_TRUE(written == expected) << "the log bytes differ";
  HKEY root = HKEY_LOCAL_MACHINE;
  EXPECT_EQ(lading_test::RegistryValue(root, uninstallKey_, "DisplayName"), product_ + '\0');
  EXPECT_EQ(lading_test::RegistryValue(root, uninstallKey_, "UninstallString"),
            uninstaller_ + '\0');
  EXPECT_FALSE(gState.copyStarted);
}

TEST_F(FinishUnderWindows, WithoutTheRemovalFlagTheLogIsWrittenButNoKey) {
  UseFlags(0, 2);
  lading::FinishInstallation();
  // The file is longer than the program plus eight bytes, so the log was appended even though no
  // Uninstall key is made.
  EXPECT_GT(lading_test::ReadText(uninstaller_).size(), image_.size() + 8);
  EXPECT_EQ(lading_test::RegistryValue(HKEY_LOCAL_MACHINE, uninstallKey_, "DisplayName"),
            "<none>");
}

TEST_F(FinishUnderWindows, FolderIsRecordedInTheRegistryAndAnIniFile) {
  // Root 7 is no root of the table and means HKEY_CURRENT_USER.
  UseFlags(lading::RecordFolderInRegistry | lading::RecordFolderInIni, 7);
  lading::FinishInstallation();
  // folder_ ends with a backslash, and both records drop it.
  std::string withoutBackslash = folder_.substr(0, folder_.size() - 1);
  EXPECT_EQ(lading_test::RegistryValue(HKEY_CURRENT_USER, folderKey_, "InstallPath"),
            withoutBackslash + '\0');
  char value[MAX_PATH] = "";
  GetPrivateProfileStringA("Setup", "Folder", "", value, MAX_PATH, ini_.c_str());
  EXPECT_EQ(std::string(value), withoutBackslash);
  EXPECT_STREQ(gState.installFolder, folder_.c_str()) << "keeps its final backslash";
}

TEST_F(FinishUnderWindows, AFailedInstallationRecordsNothing) {
  UseFlags(lading::RegisterForRemoval | lading::RecordFolderInRegistry | lading::RecordFolderInIni, 1);
  // With a nonzero outcome every flag is ignored, and the uninstaller copy stays byte for byte as
  // the fixture wrote it.
  gState.outcomeCode = 22;
  lading::FinishInstallation();
  EXPECT_EQ(lading_test::ReadText(uninstaller_), image_ + std::string(8, '\0'));
  EXPECT_EQ(lading_test::RegistryValue(HKEY_LOCAL_MACHINE, uninstallKey_, "DisplayName"),
            "<none>");
  EXPECT_EQ(lading_test::RegistryValue(HKEY_CURRENT_USER, folderKey_, "InstallPath"), "<none>");
  EXPECT_FALSE(lading_test::PathExists(ini_));
}

}  // namespace
