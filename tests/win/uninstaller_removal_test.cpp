// The uninstaller removing installations: everything a setup recorded goes, what another
// installation still shares stays, and the system is then as it was before.
#include <gtest/gtest.h>
#include <shlobj.h>

#include <fstream>
#include <iterator>

#include "uninstaller_fixture.h"
#include "file_test_support.h"

using namespace uninstaller_test;
using lading::writer::AddProductKey;
using lading::writer::EnglishUninstallerTexts;
using lading::kRootCurrentUser;
using lading::kRootLocalMachine;
using lading::FileRecordFont;
using lading::FileRecordSelfRegistered;
using lading::FileRecordShared;
using lading::writer::UninstallFileRecord;

namespace {

std::string ProgramFiles() { return ReadString(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion", "ProgramFilesDir"); }
std::string SystemFolder() {
  char s[MAX_PATH];
  GetSystemDirectoryA(s, MAX_PATH);
  return s;
}

// Waits for the self-deletion of `uninstaller` (and the folders the batch removes) and for
// its batch file, which the test cannot name in advance, to be gone.
void ExpectSelfDeleted(const std::string& uninstaller, std::vector<std::string> folders,
                       const std::set<std::string>& batchesBefore) {
  folders.push_back(uninstaller);
  EXPECT_TRUE(WaitUntilGone(folders, 60000)) << uninstaller;
  DWORD start = GetTickCount();
  std::set<std::string> left;
  do {
    left.clear();
    for (const std::string& b : SelfDeleteBatches())
      if (!batchesBefore.count(b)) left.insert(b);
    if (left.empty()) break;
    Sleep(100);
  } while (GetTickCount() - start < 20000);
  EXPECT_TRUE(left.empty()) << "a batch file stayed: " << *left.begin();
}

TEST(UninstallerRemoval, LeavesTheSystemAsBeforeExceptWhatAnotherInstallationShares) {
  const std::string tag = Tag();
  const std::string programs = ShellFolder(CSIDL_PROGRAMS);
  // Folders that are empty in a fresh prefix, so that removing them would show. (The per-user
  // desktop of Wine is a link to the Linux home folder.)
  const std::string desktop = ShellFolder(CSIDL_COMMON_DESKTOPDIRECTORY);
  const std::string startup = ShellFolder(CSIDL_STARTUP);
  char fonts[MAX_PATH];
  GetWindowsDirectoryA(fonts, MAX_PATH);
  const std::string fontFolder = std::string(fonts) + "\\Fonts";
  const std::string shared = "ladingut_shared_" + tag + ".dll";
  const std::string font = "ladingut_" + tag + ".ttf";
  // Windows has this key; a fresh Wine prefix may not, and the uninstaller never creates it.
  SetDword(HKEY_LOCAL_MACHINE, kSharedDllsKey, "ladingut placeholder " + tag, 1);

  // Another product that uses the shared library too, with its own uninstaller.
  Installation other;
  other.uninstaller = ProgramFiles() + "\\LadingUT Other " + tag + "\\uninst.exe";
  other.groups.resize(1);
  other.groups[0].files = {{".", "uninst.exe", 0}, {".", "other.exe", 0}, {SystemFolder(), shared, FileRecordShared}};
  AddProductKey(other.groups[0].language, kRootCurrentUser, "Software\\LadingUT Other " + tag, 0);
  other.groups[0].language.uninstallKeyName = "LadingUT Other " + tag;

  // The product: an application and, in the same folder with the same uninstaller, an add-on.
  const std::string suite = ProgramFiles() + "\\LadingUT Suite " + tag;
  const std::string vendor = "Software\\LadingUT Vendor " + tag;
  Installation main;
  main.uninstaller = suite + "\\App\\uninst.exe";
  main.groups.resize(3);
  UninstallGroup& app = main.groups[0];
  app.files = {{suite, "", 0},
               {".", "", 0},
               {".", "uninst.exe", 0},
               {".", "app.exe", 0},
               {".\\bin", "core.dll", 0},
               {".\\bin", "component.dll", FileRecordSelfRegistered},
               {".\\bin\\plugins", "plugin.dll", 0},
               {".\\data", "", 0},
               {SystemFolder(), shared, FileRecordShared},
               {fontFolder, font, FileRecordFont}};
  app.shortcuts = {{1, programs + "\\LadingUT Suite " + tag + "\\App", "App.lnk"},
                   {0, desktop, "LadingUT App " + tag + ".lnk"},
                   {0, startup, "LadingUT Startup " + tag + ".lnk"},
                   {0, programs, "LadingUT Direct " + tag + ".lnk"}};
  AddProductKey(app.language, kRootCurrentUser, vendor + "\\App", 1);
  AddProductKey(app.language, kRootLocalMachine, vendor + "\\App", 1);
  app.language.texts = EnglishUninstallerTexts("LadingUT App");
  app.language.uninstallKeyName = "LadingUT App " + tag;
  UninstallGroup& addon = main.groups[1];
  addon.files = {{".\\addon", "addon.dat", 0}};
  addon.shortcuts = {{0, programs + "\\LadingUT Suite " + tag, "Addon.lnk"}};
  AddProductKey(addon.language, kRootCurrentUser, vendor + "\\Addon", 1);
  addon.language.uninstallKeyName = "LadingUT Addon " + tag;
  // The other product was once installed here too, and has been installed elsewhere since:
  // its Uninstall entry now names that other uninstaller and must stay.
  UninstallGroup& earlier = main.groups[2];
  earlier.files = {{".\\old", "old.txt", 0}};
  earlier.language.uninstallKeyName = other.groups[0].language.uninstallKeyName;

  const std::set<std::string> pristine = Snapshot();
  Install(other);
  const std::set<std::string> withOther = Snapshot();
  Install(main);
  SetString(HKEY_LOCAL_MACHINE, kUninstallKey + earlier.language.uninstallKeyName, "UninstallString",
            other.uninstaller);
  ASSERT_EQ(ReadDword(HKEY_LOCAL_MACHINE, kSharedDllsKey, SystemFolder() + "\\" + shared), 2u);
  const std::string component = suite + "\\App\\bin\\component.dll";

  std::set<std::string> batches = SelfDeleteBatches();
  ASSERT_EQ(RunUninstaller(main.uninstaller, "/Q"), 0u);
  ExpectSelfDeleted(main.uninstaller, {suite + "\\App", suite}, batches);
  EXPECT_EQ(ReadString(HKEY_CURRENT_USER, kScratchKey, component), "unregistered")
      << "DllUnregisterServer was not called before the library went";
  EXPECT_EQ(ReadDword(HKEY_LOCAL_MACHINE, kSharedDllsKey, SystemFolder() + "\\" + shared), 1u);
  EXPECT_TRUE(FileExists(SystemFolder() + "\\" + shared)) << "still used by the other product";
  EXPECT_EQ(Difference(withOther, Snapshot()), "");

  batches = SelfDeleteBatches();
  ASSERT_EQ(RunUninstaller(other.uninstaller, "/Q"), 0u);
  ExpectSelfDeleted(other.uninstaller, {ProgramFiles() + "\\LadingUT Other " + tag}, batches);
  EXPECT_FALSE(FileExists(SystemFolder() + "\\" + shared)) << "its last user is gone";
  EXPECT_EQ(Difference(pristine, Snapshot()), "");

  DeleteValue(HKEY_CURRENT_USER, kScratchKey, component);
  DeleteValue(HKEY_LOCAL_MACHINE, kSharedDllsKey, "ladingut placeholder " + tag);
}

// A small installation in the temporary folder, with its product key under the scratch key
// (both kept out of snapshots, so tests running beside the one above do not disturb it). Its
// Uninstall entry names its uninstaller, which may then remove the files recorded beside it.
Installation ScratchInstallation(const std::string& name) {
  Installation i;
  const std::string folder = TempFolder() + "LadingUT " + name + " " + Tag();
  i.uninstaller = folder + "\\uninst.exe";
  i.groups.resize(1);
  i.groups[0].files = {{".", "uninst.exe", 0}, {".", "a.txt", 0}, {".\\sub", "b.txt", 0}};
  AddProductKey(i.groups[0].language, kRootCurrentUser, std::string(kScratchKey) + "\\" + name + " " + Tag(), 0);
  i.groups[0].language.uninstallKeyName = kScratchProductPrefix + name + " " + Tag();
  return i;
}

std::string FolderOf(const std::string& path) { return path.substr(0, path.rfind('\\')); }

void RemoveScratchInstallation(const Installation& i) {
  DeleteFileA(i.uninstaller.c_str());
  RemoveDirectoryA(FolderOf(i.uninstaller).c_str());
}

const char kSessionManager[] = "System\\CurrentControlSet\\Control\\Session Manager";

// The pending operations Windows NT carries out at its next start, as "from\0to\0" pairs.
std::string PendingRenames() {
  HKEY key;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSessionManager, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return "";
  std::string data(65536, '\0');
  DWORD size = static_cast<DWORD>(data.size());
  if (RegQueryValueExA(key, "PendingFileRenameOperations", nullptr, nullptr, reinterpret_cast<BYTE*>(&data[0]),
                       &size) != ERROR_SUCCESS)
    size = 0;
  RegCloseKey(key);
  data.resize(size);
  return data;
}

TEST(UninstallerRemoval, FromSetupRemovesEverythingButTheUninstallerItself) {
  Installation i = ScratchInstallation("FromSetup");
  Install(i);
  const std::string folder = FolderOf(i.uninstaller);
  ASSERT_EQ(RunUninstaller(i.uninstaller, "/X"), 0u);
  EXPECT_FALSE(FileExists(folder + "\\a.txt"));
  EXPECT_FALSE(FolderExists(folder + "\\sub"));
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, i.groups[0].language.keys[0].key));
  // A batch file would have deleted it by now; the setup that started it deletes it instead.
  Sleep(3000);
  EXPECT_TRUE(FileExists(i.uninstaller));
  EXPECT_EQ(PendingRenames().find(i.uninstaller), std::string::npos)
      << "its own record must not make it delete itself at the next start of Windows";
  RemoveScratchInstallation(i);
}

TEST(UninstallerRemoval, KeepsWhatTheLogDoesNotName) {
  Installation i = ScratchInstallation("Unnamed");
  Install(i);
  const std::string folder = FolderOf(i.uninstaller);
  WriteFileBytes(folder + "\\user.cfg", "the user's");
  WriteFileBytes(folder + "\\sub\\notes.txt", "the user's");
  CreateFolderPath(folder + "\\cache\\empty");
  std::set<std::string> batches = SelfDeleteBatches();
  ASSERT_EQ(RunUninstaller(i.uninstaller, "/Q"), 0u);
  ExpectSelfDeleted(i.uninstaller, {}, batches);
  EXPECT_FALSE(FileExists(folder + "\\a.txt"));
  EXPECT_FALSE(FileExists(folder + "\\sub\\b.txt"));
  EXPECT_TRUE(FileExists(folder + "\\user.cfg"));
  EXPECT_TRUE(FileExists(folder + "\\sub\\notes.txt"));
  EXPECT_TRUE(FolderExists(folder + "\\cache\\empty")) << "a folder that no record names stays, empty or not";
  RemoveDirectoryA((folder + "\\cache\\empty").c_str());
  RemoveDirectoryA((folder + "\\cache").c_str());
  DeleteFileA((folder + "\\sub\\notes.txt").c_str());
  RemoveDirectoryA((folder + "\\sub").c_str());
  DeleteFileA((folder + "\\user.cfg").c_str());
  RemoveDirectoryA(folder.c_str());
}

// The batch waits with ping while the uninstaller's file is still held. A command interpreter
// looks for a program in its current folder first, and the temporary folder, where the batch
// file lies, is open to every program of the user.
TEST(UninstallerRemoval, SelfDeletionRunsNoPingPlantedInTheTemporaryFolder) {
  Installation i = ScratchInstallation("Planted");
  Install(i);
  const std::string marker = TempFolder() + "ladingut_planted_" + Tag() + ".txt";
  const std::vector<std::string> planted = {TempFolder() + "ping.bat", TempFolder() + "ping.cmd"};
  for (const std::string& p : planted) WriteFileBytes(p, "@echo ran> \"" + marker + "\"\r\n");
  // Held without delete sharing, so that the batch's first "del" fails and it waits.
  HANDLE hold = CreateFileA(i.uninstaller.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(hold, INVALID_HANDLE_VALUE);
  std::set<std::string> batches = SelfDeleteBatches();
  EXPECT_EQ(RunUninstaller(i.uninstaller, "/Q"), 0u);
  Sleep(4000);
  CloseHandle(hold);
  ExpectSelfDeleted(i.uninstaller, {}, batches);
  EXPECT_FALSE(FileExists(marker)) << "the planted ping ran";
  for (const std::string& p : planted) DeleteFileA(p.c_str());
  DeleteFileA(marker.c_str());
  RemoveScratchInstallation(i);
}

TEST(UninstallerRemoval, SurvivesAComponentThatFaultsWhenUnregistered) {
  Installation i = ScratchInstallation("Fault");
  i.groups[0].files.insert(i.groups[0].files.begin() + 1, {".", "component_fault.dll", FileRecordSelfRegistered});
  Install(i);
  const std::string folder = FolderOf(i.uninstaller);
  const std::string component = folder + "\\component_fault.dll";
  ASSERT_EQ(RunUninstaller(i.uninstaller, "/X"), 0u);
  EXPECT_EQ(ReadString(HKEY_CURRENT_USER, kScratchKey, component), "unregistered") << "it was not called";
  DeleteValue(HKEY_CURRENT_USER, kScratchKey, component);
  EXPECT_FALSE(FileExists(component)) << "the library was let go after the fault";
  EXPECT_FALSE(FileExists(folder + "\\a.txt")) << "records after the faulting one are still removed";
  RemoveScratchInstallation(i);
}

TEST(UninstallerRemoval, FileInUseIsDeletedAtTheNextStartOfWindowsNt) {
  Installation i = ScratchInstallation("InUse");
  i.groups[0].files.push_back({".", "locked.dll", 0});
  Install(i);
  const std::string locked = FolderOf(i.uninstaller) + "\\locked.dll";
  HANDLE hold = CreateFileA(locked.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(hold, INVALID_HANDLE_VALUE);
  ASSERT_EQ(RunUninstaller(i.uninstaller, "/X"), 0u);
  CloseHandle(hold);
  EXPECT_TRUE(FileExists(locked));
  std::string pending = PendingRenames();
  std::string entry = "\\??\\" + locked + std::string(1, '\0') + std::string(1, '\0');
  EXPECT_NE(pending.find(entry), std::string::npos) << "no delete-at-restart entry for " << locked;
  EXPECT_FALSE(FileExists(FolderOf(i.uninstaller) + "\\a.txt"));
  // Take the entry out again, so that a restart of this prefix does not act on it.
  size_t at = pending.find(entry);
  if (at != std::string::npos) {
    pending.erase(at, entry.size());
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSessionManager, 0, KEY_SET_VALUE, &key) == ERROR_SUCCESS) {
      RegSetValueExA(key, "PendingFileRenameOperations", 0, REG_MULTI_SZ,
                     reinterpret_cast<const BYTE*>(pending.data()), static_cast<DWORD>(pending.size()));
      RegCloseKey(key);
    }
  }
  DeleteFileA(locked.c_str());
  RemoveScratchInstallation(i);
}

TEST(UninstallerRemoval, FileInUseOnWindows98GoesToTheRenameListAsNul) {
  Installation i = ScratchInstallation("InUse98");
  const std::string program = "uninst98_" + Tag() + ".exe";
  i.uninstaller = FolderOf(i.uninstaller) + "\\" + program;
  i.groups[0].files[0].name = program;
  i.groups[0].files.push_back({".", "locked98.dll", 0});
  Install(i);
  const std::string appDefaults = "Software\\Wine\\AppDefaults\\" + program;
  SetString(HKEY_CURRENT_USER, appDefaults, "Version", "win98");
  char windows[MAX_PATH];
  GetWindowsDirectoryA(windows, MAX_PATH);
  const std::string list = std::string(windows) + "\\wininit.ini";
  const bool existed = lading_test::PathExists(list);
  const std::string original = lading_test::ReadWholeText(list);

  const std::string locked = FolderOf(i.uninstaller) + "\\locked98.dll";
  HANDLE hold = CreateFileA(locked.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(hold, INVALID_HANDLE_VALUE);
  EXPECT_EQ(RunUninstaller(i.uninstaller, "/X"), 0u);
  CloseHandle(hold);
  DeleteTree(HKEY_CURRENT_USER, appDefaults);

  char shortPath[MAX_PATH] = "";
  GetShortPathNameA(locked.c_str(), shortPath, MAX_PATH);
  const std::string text = lading_test::ReadWholeText(list);
  EXPECT_NE(text.find("[Rename]"), std::string::npos) << text;
  EXPECT_NE(text.find(std::string("NUL=") + shortPath), std::string::npos) << text;
  EXPECT_EQ(text.find("xyz="), std::string::npos) << text;
  if (existed) WriteFileBytes(list, original);
  else DeleteFileA(list.c_str());
  DeleteFileA(locked.c_str());
  RemoveScratchInstallation(i);
}

}  // namespace
