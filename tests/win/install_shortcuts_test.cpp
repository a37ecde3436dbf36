// Shortcuts made by a real setup program: start-menu shortcuts in a new folder, in a folder
// that already holds something and in the Startup folder, and one on the desktop; each read
// back through the shell's link object, recorded in the log, and removed by the uninstaller
// with the folders made for it.
#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include "e2e_package.h"
#include "test_support.h"
#include "temp_folder.h"
#include "uninstaller_fixture.h"
#include "formats/package_format.h"
#include "formats/uninstall_data_format.h"

namespace {

using lading_test::PathExists;

// Class and interface IDs handed to CoCreateInstance and QueryInterface below, for the shell link
// object and the file interface it loads and saves .lnk files through.
const GUID kShellLinkClass = {0x00021401, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const GUID kShellLinkInterface = {0x000214EE, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const GUID kPersistFileInterface = {0x0000010B, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

// TRUE asks the shell to create the folder if it is missing. The path comes back without a final
// backslash, which callers add.
std::string ShellFolder(int csidl) {
  char path[MAX_PATH] = "";
  EXPECT_TRUE(SHGetSpecialFolderPathA(nullptr, path, csidl, TRUE)) << csidl;
  return path;
}

// What a shell link holds, as the shell reads it back.
struct LinkFields {
  // Set only once the link file has loaded. When a read fails, the other fields stay empty and
  // iconIndex stays -1.
  bool loaded = false;
  std::string target, arguments, folder, icon;
  int iconIndex = -1, show = 0;
};

// Any failure to create the object or load the file returns the fields unloaded, so callers check
// loaded first. SLGP_RAWPATH asks for the stored path without expanding environment variables.
LinkFields ReadLink(const std::string& path) {
  LinkFields fields;
  IShellLinkA* link = nullptr;
  if (FAILED(CoCreateInstance(kShellLinkClass, nullptr, CLSCTX_INPROC_SERVER, kShellLinkInterface,
                              reinterpret_cast<void**>(&link))))
    return fields;
  IPersistFile* file = nullptr;
  WCHAR wide[MAX_PATH];
  MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide, MAX_PATH);
  if (SUCCEEDED(link->QueryInterface(kPersistFileInterface, reinterpret_cast<void**>(&file))) &&
      SUCCEEDED(file->Load(wide, STGM_READ))) {
    char text[MAX_PATH];
    fields.loaded = true;
    if (SUCCEEDED(link->GetPath(text, MAX_PATH, nullptr, SLGP_RAWPATH))) fields.target = text;
    if (SUCCEEDED(link->GetArguments(text, MAX_PATH))) fields.arguments = text;
    if (SUCCEEDED(link->GetWorkingDirectory(text, MAX_PATH))) fields.folder = text;
    if (SUCCEEDED(link->GetIconLocation(text, MAX_PATH, &fields.iconIndex))) fields.icon = text;
    link->GetShowCmd(&fields.show);
  }
  // The file interface exists only if QueryInterface succeeded, while the link object always needs
  // its release.
  if (file) file->Release();
  link->Release();
  return fields;
}

// Whether the shell keeps a link's show command through a save and a load: Wine's link object
// reads every link back as SW_SHOWNORMAL, so there the show command cannot be checked.
bool ShellKeepsShowCommand(const std::string& folder) {
  // Any failure here returns false, so the show commands go unchecked instead of failing.
  IShellLinkA* link = nullptr;
  if (FAILED(CoCreateInstance(kShellLinkClass, nullptr, CLSCTX_INPROC_SERVER, kShellLinkInterface,
                              reinterpret_cast<void**>(&link))))
    return false;
  std::string path = folder + "probe.lnk";
  link->SetPath("C:\\probe.exe");
  link->SetShowCmd(SW_SHOWMAXIMIZED);
  IPersistFile* file = nullptr;
  WCHAR wide[MAX_PATH];
  MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide, MAX_PATH);
  bool saved = SUCCEEDED(link->QueryInterface(kPersistFileInterface, reinterpret_cast<void**>(&file))) &&
               SUCCEEDED(file->Save(wide, TRUE));
  if (file) file->Release();
  link->Release();
  // The probe is read back through ReadLink, exactly as the installed links will be, before it is
  // deleted.
  bool kept = saved && ReadLink(path).show == SW_SHOWMAXIMIZED;
  DeleteFileA(path.c_str());
  return kept;
}

// Each test builds a package with one program that has shortcuts in three start-menu places and on
// the desktop. TearDown removes whatever of them is left.
class Shortcuts : public ::testing::Test {
 protected:
  void SetUp() override {
    // COM must be initialized on this thread before ReadLink calls CoCreateInstance. TearDown
    // pairs this with CoUninitialize.
    CoInitialize(nullptr);
    // The process id and a per-process counter keep folders, links and product names apart across
    // tests and parallel runs.
    tag_ = std::to_string(GetCurrentProcessId()) + "_" + std::to_string(++counter_);
    work_ = lading_test::MakeTempFolder("shortcuts");
    target_ = work_ + "app";
    programs_ = ShellFolder(CSIDL_PROGRAMS) + "\\";
    newFolder_ = programs_ + "Lading SC " + tag_;
    keptFolder_ = programs_ + "Lading Kept " + tag_;
    // A folder that exists before installation and holds a user file. The uninstaller must leave
    // both the folder and that file.
    CreateDirectoryA(keptFolder_.c_str(), nullptr);
    lading_test::WriteText(keptFolder_ + "\\other.txt", "the user's");
    package_.product = "Lading Shortcuts " + tag_;
    package_.folder = target_;
    package_.languageFlags = lading::RegisterForRemoval;
    lading_test::PackageFile app{"bin\\app.exe", "not really a program"};
    // The first string lists the link folders, separated by semicolons: a new nested folder, the
    // Startup folder and the kept folder. Then come the link name, its arguments, its icon
    // relative to the install folder, the desktop link's name and arguments, and an empty string.
    app.shortcutStrings = {"Lading SC " + tag_ + "\\Tools;#Startup#;Lading Kept " + tag_ + ";",
                           "App " + tag_ + ".lnk", "/go #InstallDir#", "bin\\app.ico",
                           "App desk " + tag_ + ".lnk", "/desk", ""};
    // Expected below as the icon index of the start-menu links.
    app.shortcutValue = 3;
    app.fileOptions = 2 | (1 << 2);  // start menu maximized, desktop minimized
    package_.files = {app};
  }
  void TearDown() override {
    // Failures are ignored, because after a passing test the uninstaller has already removed the
    // links.
    for (const std::string& file : {newFolder_ + "\\Tools\\" + Name(), keptFolder_ + "\\" + Name(),
                                    keptFolder_ + "\\other.txt", Startup() + Name(), Desktop()})
      DeleteFileA(file.c_str());
    // Innermost first, since RemoveDirectoryA removes only empty folders. The kept folder can go
    // only after its user file is deleted above.
    for (const std::string& folder : {newFolder_ + "\\Tools", newFolder_, keptFolder_})
      RemoveDirectoryA(folder.c_str());
    CoUninitialize();
  }
  std::string Name() const { return "App " + tag_ + ".lnk"; }
  std::string Startup() const { return ShellFolder(CSIDL_STARTUP) + "\\"; }
  std::string Desktop() const { return ShellFolder(CSIDL_DESKTOPDIRECTORY) + "\\App desk " + tag_ + ".lnk"; }

  static int counter_;
  std::string tag_, work_, target_, programs_, newFolder_, keptFolder_;
  lading_test::TestPackage package_;
};
int Shortcuts::counter_ = 0;

TEST_F(Shortcuts, LinksResolveToTheInstalledFileAndTheUninstallerTakesThemBack) {
  std::string setup = lading_test::WriteSetupProgram(package_, work_);
  ASSERT_EQ(lading_test::RunSilentInstall(setup).exitCode, 0);
  std::string installed = target_ + "\\bin\\app.exe";
  ASSERT_TRUE(PathExists(installed));

  struct Expected {
    std::string link, arguments, icon;
    int iconIndex, show;
  } expected[] = {
      {newFolder_ + "\\Tools\\" + Name(), "/go " + target_, target_ + "\\bin\\app.ico", 3, SW_SHOWMAXIMIZED},
      {Startup() + Name(), "/go " + target_, target_ + "\\bin\\app.ico", 3, SW_SHOWMAXIMIZED},
      {keptFolder_ + "\\" + Name(), "/go " + target_, target_ + "\\bin\\app.ico", 3, SW_SHOWMAXIMIZED},
      {Desktop(), "/desk", "", 0, SW_SHOWMINNOACTIVE},
  };
  // Decided once per test, from a probe saved in the work folder.
  const bool showKept = ShellKeepsShowCommand(work_);
  for (const Expected& e : expected) {
    LinkFields link = ReadLink(e.link);
    ASSERT_TRUE(link.loaded) << e.link;
    // Compared without regard to case.
    EXPECT_EQ(lading_test::Lower(link.target), lading_test::Lower(installed)) << e.link;
    EXPECT_EQ(link.arguments, e.arguments) << e.link;
    EXPECT_EQ(link.folder, target_ + "\\bin") << e.link;
    EXPECT_EQ(link.icon, e.icon) << e.link;
    if (!e.icon.empty()) {
      EXPECT_EQ(link.iconIndex, e.iconIndex) << e.link;
    }
    if (showKept) EXPECT_EQ(link.show, e.show) << e.link;
  }

  // The log holds a shortcut section after the files section.
  std::string uninstaller = target_ + "\\uninstall.exe";
  std::vector<lading_test::LogGroup> groups;
  std::string bytes = lading_test::ReadWholeText(uninstaller);
  std::string program = lading_test::ReadWholeText(lading_test::ProgramFolder() + "uninstaller.exe");
  // The log is read from the installed uninstaller, starting after as many bytes as the bare
  // uninstaller program has.
  ASSERT_TRUE(lading_test::ReadUninstallLog(bytes, program.size(), &groups));
  ASSERT_EQ(groups.size(), 1u);
  ASSERT_FALSE(groups[0].otherSections.empty());
  // The shortcut section is the first section after the files section of the only group.
  EXPECT_EQ(groups[0].otherSections[0], lading::kShortcutsSection);

  // After the uninstaller exits with 0, every link and both folders made for them are gone. The
  // kept folder's user file, Programs and Startup stay.
  ASSERT_EQ(uninstaller_test::RunUninstaller(uninstaller, "/Q"), 0u);
  for (const Expected& e : expected) EXPECT_FALSE(PathExists(e.link)) << e.link;
  EXPECT_FALSE(PathExists(newFolder_)) << "the folders made for the shortcut go";
  EXPECT_TRUE(PathExists(keptFolder_ + "\\other.txt")) << "a folder that holds something else stays";
  EXPECT_TRUE(PathExists(programs_)) << "the Programs folder itself stays";
  EXPECT_TRUE(PathExists(Startup()));
}

TEST_F(Shortcuts, AnEntryNotToBeUninstalledGetsShortcutsButNoRecords) {
  // Assigning NoUninstall replaces the entry's flags. The links are still made, but the log's only
  // group must hold no shortcut section.
  package_.files[0].flags = lading::NoUninstall;
  std::string setup = lading_test::WriteSetupProgram(package_, work_);
  ASSERT_EQ(lading_test::RunSilentInstall(setup).exitCode, 0);
  EXPECT_TRUE(ReadLink(newFolder_ + "\\Tools\\" + Name()).loaded);
  EXPECT_TRUE(ReadLink(Desktop()).loaded);
  std::vector<lading_test::LogGroup> groups;
  std::string program = lading_test::ReadWholeText(lading_test::ProgramFolder() + "uninstaller.exe");
  ASSERT_TRUE(lading_test::ReadUninstallLog(lading_test::ReadWholeText(target_ + "\\uninstall.exe"), program.size(),
                                            &groups));
  ASSERT_EQ(groups.size(), 1u);
  for (uint16_t id : groups[0].otherSections) EXPECT_NE(id, lading::kShortcutsSection);
}

}  // namespace
