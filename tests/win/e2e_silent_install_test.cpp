// Whole installations of real setup programs, run by silent_install.exe as the engine runs
// them without pages, checked from the Windows side: the files and their bytes, attributes and
// times, the entries' statuses, the questions asked, shared counts, the uninstaller with its
// log, the Uninstall key and the folder record.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "e2e_package.h"
#include "install_support.h"
#include "temp_folder.h"
#include "formats/package_format.h"

namespace {

using lading_test::PackageFile;
using lading_test::TestPackage;
using lading_test::ReadWholeText;
using lading_test::WorkFilesIn;

// Each value under this key is named by a file's full path, and the tests read the value for the
// shared file as "dword:N".
constexpr char kSharedDlls[] = "Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";
constexpr char kUninstallKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

// Deterministic bytes that compress a little, like program files do.
std::string Bytes(size_t n, unsigned seed) {
  std::string s(n, '\0');
  unsigned x = seed;
  for (size_t i = 0; i < n; ++i) {
    x = x * 1103515245u + 12345u;
    s[i] = static_cast<char>((x >> 16) % ((i / 4096) % 2 ? 251 : 13));
  }
  return s;
}

// Builds the "status name" form in which RunSilentInstall reports each entry, for example
// Status(25, "readme.txt") gives "25 readme.txt".
std::string Status(unsigned status, const std::string& name) {
  return std::to_string(status) + " " + name;
}

// A path whose attributes cannot be read, such as a missing file, counts as not read-only.
bool IsReadOnly(const std::string& path) {
  DWORD a = GetFileAttributesA(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_READONLY);
}

// Each test fills package_, writes a setup program with Setup() and runs it. TearDown removes the
// registry traces the run leaves.
class SilentInstall : public ::testing::Test {
 protected:
  void SetUp() override {
    work_ = lading_test::MakeTempFolder("e2e");
    target_ = work_ + "app\\";
    // The process id plus a per-test counter makes the product name, and so the Uninstall key and
    // folder key, unique across runs and tests.
    id_ = std::to_string(GetCurrentProcessId()) + "_" + std::to_string(++counter_);
    package_.product = "Lading E2E " + id_;
    // The package folder is the target without its final backslash, while target_ keeps it for
    // building file paths.
    package_.folder = target_.substr(0, target_.size() - 1);
    // Windows has the key from its installation on; a fresh Wine prefix does not, and the
    // engine opens it without creating it.
    HKEY key;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, kSharedDlls, 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(key);
  }
  void TearDown() override {
    // RegDeleteKeyA fails on a key that still has subkeys; the Uninstall key written here holds
    // only values.
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, (kUninstallKey + package_.product).c_str());
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSharedDlls, 0, KEY_ALL_ACCESS, &key) == ERROR_SUCCESS) {
      // Only the counts this test registered are removed; other values under SharedDLLs stay.
      for (const std::string& value : sharedValues_) RegDeleteValueA(key, value.c_str());
      RegCloseKey(key);
    }
    if (!package_.folderKey.empty()) RegDeleteKeyA(HKEY_CURRENT_USER, package_.folderKey.c_str());
  }
  // Each test fills package_ before calling this, and calls it again after changing package_.
  std::string Setup(const std::string& name = "setup.exe") {
    return lading_test::WriteSetupProgram(package_, work_, name);
  }

  static int counter_;
  std::string work_, target_, id_;
  TestPackage package_;
  std::vector<std::string> sharedValues_;
};
int SilentInstall::counter_ = 0;

TEST_F(SilentInstall, EveryFileArrivesWithItsBytesAttributesAndTimesAndIsRecorded) {
  std::string elsewhere = work_ + "shared\\";
  std::string shared = elsewhere + "common.dll";
  // The full path is the value's name under SharedDLLs, so recording it here lets TearDown delete
  // the count.
  sharedValues_.push_back(shared);
  FILETIME written = {0x2C5BE000u, 0x01C07368u};  // 2001-01-01
  PackageFile dated{"dated.txt", "kept time"};
  dated.flags = lading::HasFileTimes;
  // The six numbers are three low/high FILETIME pairs, all set to the same moment.
  dated.fileTimes = {written.dwLowDateTime, written.dwHighDateTime, written.dwLowDateTime,
                     written.dwHighDateTime, written.dwLowDateTime, written.dwHighDateTime};
  PackageFile readOnly{"bin\\locked.txt", "read only after install"};
  readOnly.fileOptions = lading::ReadOnlyAfterInstall;
  PackageFile bz{"bin\\tool.dll", Bytes(70000, 2)};
  bz.method = lading::writer::Method::Bzip2;
  PackageFile sharedFile{"common.dll", Bytes(3000, 3)};
  sharedFile.flags = lading::SharedFile;
  sharedFile.destinationKind = lading::DestinationCustom;
  sharedFile.customFolder = elsewhere;
  PackageFile absent{"config.ini", "from the package"};
  absent.flags = lading::OnlyIfAbsent;
  PackageFile external{"extra.txt", ""};
  external.flags = lading::ExternalFile;
  PackageFile logs{"logs\\", ""};
  logs.flags = lading::FolderEntry;
  // The order of this list is the order of the expected statuses and log records below.
  package_.files = {{"readme.txt", "hello"}, bz, {"bin\\deep\\data.bin", Bytes(300000, 1)},
                 {"empty.txt", ""}, readOnly, dated, sharedFile, absent, external, logs};
  package_.languageFlags = lading::RegisterForRemoval | lading::RecordFolderInRegistry |
                        lading::RecordFolderInIni;
  package_.folderKey = "Software\\Lading E2E " + id_;
  package_.folderValue = "Folder";
  package_.iniFile = work_ + "setup.ini";
  package_.iniSection = "Setup";
  package_.iniKey = "Folder";
  std::string setup = Setup();
  // The ExternalFile entry carries no bytes. The test expects the file beside the setup program to
  // be copied into the target.
  lading_test::WriteText(work_ + "extra.txt", "beside the setup program");
  CreateDirectoryA(target_.c_str(), nullptr);
  // An existing config.ini is the case OnlyIfAbsent must keep, so it is written before the run.
  lading_test::WriteText(target_ + "config.ini", "the user's settings");
  // A pre-existing file not in the package. The run must leave its content alone, and the scan for
  // leftover work files below must find it and nothing else.
  lading_test::WriteText(target_ + "readme.$$A", "someone else's file");

  lading_test::InstallRun run = lading_test::RunSilentInstall(setup);
  ASSERT_EQ(run.exitCode, 0);
  // The uninstaller comes first, then the entries in package order. config.ini, kept because it
  // existed, gets a different status from the copied files.
  std::vector<std::string> expected = {
      Status(0, "uninstall.exe"),  Status(25, "readme.txt"),     Status(25, "bin\\tool.dll"),
      Status(25, "bin\\deep\\data.bin"), Status(25, "empty.txt"), Status(25, "bin\\locked.txt"),
      Status(25, "dated.txt"),     Status(25, "common.dll"),     Status(501, "config.ini"),
      Status(25, "extra.txt"),     Status(0, "logs\\")};
  EXPECT_EQ(run.statuses, expected);
  for (const PackageFile& f : package_.files) {
    // Folder, external and only-if-absent entries are skipped: their package content is not what
    // ends up at the destination.
    if (f.flags & (lading::FolderEntry | lading::ExternalFile | lading::OnlyIfAbsent)) continue;
    std::string path = f.destinationKind == lading::DestinationCustom ? elsewhere + f.name : target_ + f.name;
    // Comparing with == keeps a failure from printing the 300000-byte contents. The shared file is
    // looked for in its custom folder.
    EXPECT_TRUE(ReadWholeText(path) == f.content) << f.name;
  }
  EXPECT_EQ(ReadWholeText(target_ + "config.ini"), "the user's settings");
  EXPECT_EQ(ReadWholeText(target_ + "extra.txt"), "beside the setup program");
  EXPECT_EQ(ReadWholeText(target_ + "readme.$$A"), "someone else's file");
  EXPECT_TRUE(lading_test::PathExists(target_ + "empty.txt"));
  EXPECT_TRUE(IsReadOnly(target_ + "bin\\locked.txt"));
  EXPECT_FALSE(IsReadOnly(target_ + "readme.txt"));
  EXPECT_TRUE(lading_test::PathExists(target_ + "logs"));
  WIN32_FILE_ATTRIBUTE_DATA data;
  ASSERT_TRUE(GetFileAttributesExA((target_ + "dated.txt").c_str(), GetFileExInfoStandard, &data));
  EXPECT_EQ(data.ftLastWriteTime.dwLowDateTime, written.dwLowDateTime);
  EXPECT_EQ(data.ftLastWriteTime.dwHighDateTime, written.dwHighDateTime);
  std::vector<std::string> left = WorkFilesIn(work_);
  // Apart from the planted file, nothing that WorkFilesIn looks for may be left anywhere under
  // work_.
  EXPECT_EQ(left, std::vector<std::string>{target_ + "readme.$$A"});
  // After one installation the shared file's count is 1.
  EXPECT_EQ(lading_test::RegistryValue(HKEY_LOCAL_MACHINE, kSharedDlls, shared.c_str()), "dword:1");

  // The uninstaller: the program, then one group of sections and the end record.
  std::string image = ReadWholeText(lading_test::ProgramFolder() + "uninstaller.exe");
  std::string uninstaller = ReadWholeText(target_ + "uninstall.exe");
  // uninstall.exe must be strictly longer than the uninstaller program and start with its exact
  // bytes. The log follows the image.
  ASSERT_GT(uninstaller.size(), image.size());
  EXPECT_TRUE(uninstaller.compare(0, image.size(), image) == 0);
  std::vector<lading_test::LogGroup> groups;
  // The log is parsed starting at image.size(), the end of the copied program.
  ASSERT_TRUE(lading_test::ReadUninstallLog(uninstaller, image.size(), &groups));
  ASSERT_EQ(groups.size(), 1u);
  std::vector<std::string> records;
  for (const lading_test::LogRecord& r : groups[0].records)
    records.push_back(r.folder + "|" + r.name + "|" + std::to_string(r.flags));
  // Folders inside the installation are written relative, as "." or ".\\bin". The shared file
  // keeps its absolute folder and flag 1, and the folder entry has an empty name. The uninstaller
  // itself has no record, but kept config.ini does.
  std::vector<std::string> expectedRecords = {
      ".|readme.txt|0",        ".\\bin|tool.dll|0", ".\\bin\\deep|data.bin|0", ".|empty.txt|0",
      ".\\bin|locked.txt|0",   ".|dated.txt|0",     work_ + "shared|common.dll|1",
      ".|config.ini|0",        ".|extra.txt|0",     ".\\logs||0"};
  EXPECT_EQ(records, expectedRecords);

  std::string key = kUninstallKey + package_.product;
  // Each expected string ends in '\0' because the stored string value includes its terminator.
  EXPECT_EQ(lading_test::RegistryValue(HKEY_LOCAL_MACHINE, key, "DisplayName"), package_.product + '\0');
  EXPECT_EQ(lading_test::RegistryValue(HKEY_LOCAL_MACHINE, key, "UninstallString"),
            target_ + "uninstall.exe" + '\0');
  EXPECT_EQ(lading_test::RegistryValue(HKEY_CURRENT_USER, package_.folderKey, "Folder"), package_.folder + '\0');
  char ini[MAX_PATH] = {};
  // The INI record is read back with the Windows profile API rather than through the engine.
  GetPrivateProfileStringA("Setup", "Folder", "", ini, MAX_PATH, package_.iniFile.c_str());
  EXPECT_EQ(std::string(ini), package_.folder);

  // A second installation replaces what the first one wrote and counts the shared file again.
  SetFileAttributesA((target_ + "bin\\locked.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
  run = lading_test::RunSilentInstall(setup);
  ASSERT_EQ(run.exitCode, 0);
  // Index 0 is uninstall.exe, so index 1 is readme.txt. It now reports 23 instead of 25 because
  // the file already exists. Index 8 is config.ini, still kept.
  EXPECT_EQ(run.statuses[1], Status(23, "readme.txt"));
  EXPECT_EQ(run.statuses[8], Status(501, "config.ini"));
  // Installing the same shared file again raises its count from 1 to 2.
  EXPECT_EQ(lading_test::RegistryValue(HKEY_LOCAL_MACHINE, kSharedDlls, shared.c_str()), "dword:2");
}

TEST_F(SilentInstall, WithoutTheRemovalFlagTheLogIsWrittenButNoUninstallKey) {
  // languageFlags is left without RegisterForRemoval here.
  package_.files = {{"readme.txt", "hello"}};
  lading_test::InstallRun run = lading_test::RunSilentInstall(Setup());
  ASSERT_EQ(run.exitCode, 0);
  std::string image = ReadWholeText(lading_test::ProgramFolder() + "uninstaller.exe");
  std::vector<lading_test::LogGroup> groups;
  ASSERT_TRUE(lading_test::ReadUninstallLog(ReadWholeText(target_ + "uninstall.exe"), image.size(), &groups));
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0].records.size(), 1u);
  EXPECT_EQ(lading_test::RegistryValue(HKEY_LOCAL_MACHINE, kUninstallKey + package_.product, "DisplayName"),
            "<none>");
}

TEST_F(SilentInstall, AnUninstallerLeftByAnEarlierInstallationIsReusedWithItsLog) {
  // The first run uses the default flags and leaves uninstall.exe with one log group in the same
  // target folder.
  package_.files = {{"first.txt", "one"}};
  ASSERT_EQ(lading_test::RunSilentInstall(Setup("first.exe")).exitCode, 0);
  package_.files = {{"second.txt", "two"}};
  // The second package keeps the same product and folder; only its files and flags change.
  package_.languageFlags = lading::ReuseUninstaller | lading::RegisterForRemoval;
  lading_test::InstallRun run = lading_test::RunSilentInstall(Setup("second.exe"));
  ASSERT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.statuses[0], Status(0, "uninstall.exe"));
  std::string image = ReadWholeText(lading_test::ProgramFolder() + "uninstaller.exe");
  std::vector<lading_test::LogGroup> groups;
  ASSERT_TRUE(lading_test::ReadUninstallLog(ReadWholeText(target_ + "uninstall.exe"), image.size(), &groups));
  // The second installation's group follows the first one's in the reused uninstaller.
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0].records[0].name, "first.txt");
  EXPECT_EQ(groups[1].records[0].name, "second.txt");
  EXPECT_EQ(lading_test::RegistryValue(HKEY_LOCAL_MACHINE, kUninstallKey + package_.product, "UninstallString"),
            target_ + "uninstall.exe" + '\0');
}

TEST_F(SilentInstall, ANewerInstalledVersionIsKeptUnlessTheUserAgrees) {
  // The installed library comes from a prepared file whose name gives its version.
  std::string dll = ReadWholeText(lading_test::ProgramFolder() + "version_1_2_0_0.dll");
  struct Case {
    const char* what;
    uint32_t ms, ls;
    int answer;
    unsigned status;
    bool replaced;
  };
  const Case cases[] = {
      {"1.1.9.9 in the package, No", 0x00010001, 0x00090009, 7, 501, false},
      {"1.1.9.9 in the package, Yes", 0x00010001, 0x00090009, 6, 23, true},
      {"equal versions: no question", 0x00010002, 0x00000000, 0, 23, true},
  };
  for (const Case& c : cases) {
    PackageFile f{"lib.dll", "the package's library"};
    f.flags = lading::CheckVersion;
    f.version.versionMs = c.ms;
    f.version.versionLs = c.ls;
    package_.files = {f};
    // Without an uninstaller the only status is the library's.
    package_.uninstaller = false;
    std::string setup = Setup();
    CreateDirectoryA(target_.c_str(), nullptr);
    // The installed library is rewritten on every pass, so a replacement made by the previous case
    // does not carry over.
    lading_test::WriteText(target_ + "lib.dll", dll);
    lading_test::InstallRun run = lading_test::RunSilentInstall(setup, "", c.answer);
    EXPECT_EQ(run.exitCode, 0) << c.what;
    EXPECT_EQ(run.statuses, std::vector<std::string>{Status(c.status, "lib.dll")}) << c.what;
    EXPECT_EQ(ReadWholeText(target_ + "lib.dll") == f.content, c.replaced) << c.what;
    // The question text is checked only where an answer was given.
    if (c.answer)
      EXPECT_EQ(run.question, "Extract test\n" + target_ + "lib.dll\nThis file exists and is a more recent "
                              "version than the file to install.\nDo you want to overwrite the "
                              "installed version anyway?\n") << c.what;
  }
}

TEST_F(SilentInstall, DataThatFailsVerificationAsksAndNoStopsWithOutcome21) {
  struct Case {
    const char* what;
    bool wrongSize;
    const char* switches;
    int answer;
    int exitCode;
    bool installed;
  };
  // "/R" runs with no answer and still installs. A wrong size answered Yes installs. A wrong
  // checksum answered No ends with exit code 21 and no data.bin.
  const Case cases[] = {
      {"checksum, /R", false, "/R", 0, 0, true},
      {"size, Yes", true, "", 6, 0, true},
      {"checksum, No", false, "", 7, 21, false},
  };
  for (const Case& c : cases) {
    PackageFile f{"data.bin", Bytes(20000, 4)};
    f.wrongSize = c.wrongSize;
    f.wrongChecksum = !c.wrongSize;
    package_.files = {{"before.txt", "first"}, f};
    // &c - cases is the case's index 0, 1 or 2, so each case installs into its own fresh folder.
    std::string folder = work_ + std::to_string(&c - cases) + "\\";
    package_.folder = folder.substr(0, folder.size() - 1);
    lading_test::InstallRun run = lading_test::RunSilentInstall(Setup(), c.switches, c.answer);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.what;
    EXPECT_EQ(lading_test::PathExists(folder + "data.bin"), c.installed) << c.what;
    // before.txt precedes the failing entry and stays in place even when the run stops.
    EXPECT_EQ(ReadWholeText(folder + "before.txt"), "first") << c.what;
    EXPECT_TRUE(WorkFilesIn(folder).empty()) << c.what;
    if (c.answer)
      EXPECT_EQ(run.question, "Extract test\nData error in the following file:\n" + folder +
                                  "data.bin\nDo you want to continue anyway?\n") << c.what;
    std::string image = ReadWholeText(lading_test::ProgramFolder() + "uninstaller.exe");
    std::vector<lading_test::LogGroup> groups;
    // The result is not asserted because a failed run leaves no uninstall.exe to read. groups then
    // stays empty.
    lading_test::ReadUninstallLog(ReadWholeText(folder + "uninstall.exe"), image.size(), &groups);
    EXPECT_EQ(groups.size(), c.installed ? 1u : 0u) << c.what << ": a failed installation writes no log";
  }
}

// A delta whose data is not a delta stops with outcome 31; a download from a package without a download location has
// no address to fetch and stops with outcome 16.
TEST_F(SilentInstall, EntriesThatNeedDeltasOrAMissingDownloadStop) {
  PackageFile delta{"patched.dll", "delta"};
  delta.kind = lading::DeltaEntry;
  PackageFile download{"fetched.dll", "piece"};
  download.flags = lading::Download;
  // Each entry is paired with the exit code its run must end with.
  const std::pair<PackageFile, int> cases[] = {{delta, 31}, {download, 16}};
  for (const auto& [f, outcome] : cases) {
    package_.files = {{"first.txt", "first"}, f};
    package_.uninstaller = false;
    lading_test::InstallRun run = lading_test::RunSilentInstall(Setup());
    EXPECT_EQ(run.exitCode, outcome) << f.name;
    EXPECT_FALSE(lading_test::PathExists(target_ + f.name)) << f.name;
    // No file may be left behind in the target by the stopped run.
    EXPECT_TRUE(WorkFilesIn(target_).empty()) << f.name;
  }
}

TEST_F(SilentInstall, AMissingExternalFileStopsWithTheSystemError) {
  PackageFile external{"missing.txt", ""};
  external.flags = lading::ExternalFile;
  package_.files = {external};
  lading_test::InstallRun run = lading_test::RunSilentInstall(Setup());
  // Exit code 1000 is what this test expects when the external file beside the setup program does
  // not exist.
  EXPECT_EQ(run.exitCode, 1000);
  EXPECT_TRUE(WorkFilesIn(target_).empty());
}

// A system-folder file in use (held by a running program that only reads it) that already
// holds the package's bytes is left alone.
TEST_F(SilentInstall, AnIdenticalFileInUseInTheSystemFolderIsLeftAlone) {
  std::string name = "lading_e2e_" + id_ + ".dll";
  std::string path = lading_test::SystemFolder() + "\\" + name;
  std::string content = Bytes(5000, 5);
  lading_test::WriteText(path, content);
  // Only reading is shared, so no other process can open the file for writing while this handle is
  // open.
  HANDLE held = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  PackageFile f{name, content};
  f.destinationKind = lading::DestinationSharedSystem;
  package_.files = {f};
  package_.uninstaller = false;
  lading_test::InstallRun run = lading_test::RunSilentInstall(Setup());
  // The handle is closed before the checks so that DeleteFileA at the end can remove the file.
  CloseHandle(held);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.statuses, std::vector<std::string>{Status(501, name)});
  // No work file may be left in the system folder beside the file whose name starts with
  // "lading_e2e_".
  EXPECT_TRUE(WorkFilesIn(lading_test::SystemFolder() + "\\lading_e2e_").empty());
  DeleteFileA(path.c_str());
}

}  // namespace
