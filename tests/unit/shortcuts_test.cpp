// Shortcuts: the folder a folder text names, the show command, the name the shell saved, the
// project file's shortcuts and what the package carries of them; and where the uninstaller finds
// an INI file whose entries it deletes.
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "builder/ini_uninstall_place.h"
#include "folders/system_folders.h"
#include "install/integration/shortcut_place.h"
#include "platform/text.h"
#include "project/project_file.h"
#include "uninstall_data.h"
#include "writer/uninstall_data.h"

namespace lading {
namespace {

// Each folder text becomes a special folder id, a subfolder under it, a depth, and whether it is
// the Quick Launch place. Markers match without regard to case, and allUsers picks the common
// folder. Depth counts the separators in the subfolder, so "A\B" gives 1 and "A" gives 0. Text
// with no marker, or no text at all, lies under Programs.
TEST(ShortcutPlace, FolderTextsNameTheirSpecialFolderSubfolderAndDepth) {
  struct Case {
    const char* text;
    bool allUsers;
    i32 folderId;
    const char* subfolder;
    u32 depth;
    bool quickLaunch;
  } cases[] = {
      {"#Start Menu#", false, kFolderStartMenu, "", 0, false},
      {"#start menu#\\A\\B", false, kFolderStartMenu, "A\\B", 1, false},
      {"#Start Menu#A", true, kFolderCommonStartMenu, "A", 0, false},
      {"Apps", false, kFolderPrograms, "Apps", 0, false},
      {"Vendor\\Apps", true, kFolderCommonPrograms, "Vendor\\Apps", 1, false},
      {"", false, kFolderPrograms, "", 0, false},
      {"#startup#", false, kFolderStartup, "", 0, false},
      {"#Startup#", true, kFolderCommonStartup, "", 0, false},
      // Only the Start menu and the desktop take a subfolder: this is a Programs folder.
      {"#Startup#\\Sub", false, kFolderPrograms, "#Startup#\\Sub", 1, false},
      {"#QuickLaunch#", false, kFolderAppData, "", 0, true},
      {"#QUICKLAUNCH#", true, kFolderCommonAppData, "", 0, true},
      {"#Desktop#", false, kFolderDesktopDirectory, "", 0, false},
      {"#Desktop#\\Tools", true, kFolderCommonDesktopDirectory, "Tools", 0, false},
  };
  for (const Case& c : cases) {
    ShortcutPlace place = ChooseShortcutPlace(c.text, c.allUsers);
    EXPECT_EQ(place.folderId, c.folderId) << c.text;
    // The subfolder is compared as C text, so an empty subfolder must be an empty string, not a
    // null pointer.
    EXPECT_STREQ(place.subfolder, c.subfolder) << c.text;
    EXPECT_EQ(place.depth, c.depth) << c.text;
    EXPECT_EQ(place.quickLaunch, c.quickLaunch) << c.text;
  }
}

// Show modes 0 to 2 map to Windows show commands. Then the extension under which a shortcut was
// actually saved replaces the requested one.
TEST(ShortcutPlace, ShowModesAndTheSavedExtension) {
  EXPECT_EQ(ShortcutShowCommand(0), 1);  // SW_SHOWNORMAL
  EXPECT_EQ(ShortcutShowCommand(1), 7);  // SW_SHOWMINNOACTIVE
  EXPECT_EQ(ShortcutShowCommand(2), 3);  // SW_SHOWMAXIMIZED
  // 3 is past the known modes and yields the normal window, the same as 0.
  EXPECT_EQ(ShortcutShowCommand(3), 1);
  // In these cases the saved extension is taken when the requested path has an extension and the
  // saved one is no longer than it. So .LNK becomes .lnk, and .lnk becomes .x. A longer saved
  // extension, a request without an extension, a dot only in a folder name, or an empty saved name
  // leave the request as it was.
  struct Case {
    const char* requested;
    const char* saved;
    const char* result;
  } cases[] = {
      {"C:\\M\\Tool.lnk", "C:\\M\\Tool.pif", "C:\\M\\Tool.pif"},
      {"C:\\M\\Tool.LNK", "C:\\M\\Tool.lnk", "C:\\M\\Tool.lnk"},
      {"C:\\M\\Tool.lnk", "C:\\M\\Tool.long", "C:\\M\\Tool.lnk"},  // longer: kept
      {"C:\\M\\Tool.lnk", "C:\\M\\Tool.x", "C:\\M\\Tool.x"},
      {"C:\\M\\Tool", "C:\\M\\Tool.pif", "C:\\M\\Tool"},            // no extension asked for
      {"C:\\M.d\\Tool", "C:\\M.d\\Tool", "C:\\M.d\\Tool"},          // a dot in the folder only
      {"C:\\M\\Tool.lnk", "", "C:\\M\\Tool.lnk"},
  };
  for (const Case& c : cases) {
    // KeepSavedExtension rewrites the path in place, so it works on a writable kPathCapacity
    // buffer filled by CopyText.
    char path[kPathCapacity];
    CopyText(path, c.requested, sizeof path);
    KeepSavedExtension(path, c.saved);
    EXPECT_STREQ(path, c.result) << c.requested << " saved as " << c.saved;
  }
}

}  // namespace

namespace authoring {
namespace {

ProjectResult ReadFile(const std::string& shortcuts) {
  return ReadProjectText("[product]\nname = \"X\"\n[[files]]\nname = \"app.exe\"\nflags = [\"external\"]\n" +
                             shortcuts,
                         "/tmp/lading.toml");
}

// Three menu shortcuts share one name and one set of options and differ only in where they go:
// folder, start-menu and programs. The desktop shortcut has its own name and show mode.
TEST(ProjectShortcuts, PlacesBecomeFolderTextsAndOptionsTheEntrysFields) {
  ProjectResult r = ReadFile(
      "shortcuts = [\n"
      "  { folder = \"Vendor/App\", name = \"App\", arguments = \"/x #InstallDir#\", icon = \"app.ico\","
      " icon_index = 2, show = \"maximized\", all_users = true },\n"
      "  { place = \"start-menu\", name = \"App\", arguments = \"/x #InstallDir#\", icon = \"app.ico\","
      " icon_index = 2, show = \"maximized\", all_users = true },\n"
      "  { place = \"programs\", name = \"App\", arguments = \"/x #InstallDir#\", icon = \"app.ico\","
      " icon_index = 2, show = \"maximized\", all_users = true },\n"
      "  { place = \"desktop\", name = \"App on desk.lnk\", show = \"minimized\" },\n"
      "]\n");
  ASSERT_TRUE(std::holds_alternative<Project>(r)) << std::get<ProjectError>(r).Describe();
  // A folder written with / is stored with \, start-menu becomes the #Start Menu# marker, and
  // programs becomes the empty folder text.
  const ProjectFile& f = std::get<Project>(r).files.at(0);
  // The Programs folder itself goes first: the engine ends the list at a ";" with nothing after.
  EXPECT_EQ(f.shortcutFolders, ";Vendor\\App;#Start Menu#");
  // App gains .lnk, while "App on desk.lnk" already ends in it and is kept as given.
  EXPECT_EQ(f.menuShortcutName, "App.lnk");
  EXPECT_EQ(f.menuShortcutArguments, "/x #InstallDir#");
  EXPECT_EQ(f.menuShortcutIcon, "app.ico");
  EXPECT_EQ(f.menuShortcutIconIndex, 2);
  EXPECT_EQ(f.desktopShortcutName, "App on desk.lnk");
  // The menu show value sits in the low two bits and the desktop value two bits higher. Maximized
  // gives 2 and minimized gives 1 << 2, so together they make 6.
  EXPECT_EQ(f.fileOptions & (lading::MenuShortcutShowBits | lading::DesktopShortcutShowBits), 2u | (1u << 2));
  EXPECT_TRUE(f.flags & lading::MenuShortcutOption);
  EXPECT_FALSE(f.flags & lading::DesktopShortcutOption);

  // Startup, quick-launch and a desktop place with a folder all go into the folder list as
  // markers. With no programs entry the list has no leading ";". Because the desktop shortcut has
  // a folder, desktopShortcutName stays empty.
  r = ReadFile("shortcuts = [{ place = \"startup\", name = \"A\" }, { place = \"quick-launch\", name = \"A\" },"
               " { place = \"desktop\", folder = \"Tools\", name = \"A\" }]\n");
  ASSERT_TRUE(std::holds_alternative<Project>(r)) << std::get<ProjectError>(r).Describe();
  EXPECT_EQ(std::get<Project>(r).files.at(0).shortcutFolders, "#Startup#;#QuickLaunch#;#Desktop#\\Tools");
  EXPECT_EQ(std::get<Project>(r).files.at(0).desktopShortcutName, "");
}

// Each error names the shortcut by its index in the list. A name shared across the menu places, or
// the same folder twice, is reported on the later entry.
TEST(ProjectShortcuts, ErrorsNameTheLineAndTheKey) {
  struct Case {
    const char* shortcuts;
    const char* key;
    const char* message;
  } cases[] = {
      {"shortcuts = [{ folder = \"A\" }]\n", "files[0].shortcuts[0].name", "is required"},
      {"shortcuts = [{ place = \"favourites\", name = \"A\" }]\n", "files[0].shortcuts[0].place", "must be programs"},
      {"shortcuts = [{ place = \"startup\", folder = \"S\", name = \"A\" }]\n", "files[0].shortcuts[0].folder",
       "must be programs"},
      {"shortcuts = [{ folder = \"A;B\", name = \"A\" }]\n", "files[0].shortcuts[0].folder", "without \";\""},
      {"shortcuts = [{ folder = \"#Startup#\", name = \"A\" }]\n", "files[0].shortcuts[0].folder", "\"#\""},
      {"shortcuts = [{ name = \"a\\\\b\" }]\n", "files[0].shortcuts[0].name", "file name"},
      {"shortcuts = [{ name = \"A\", show = \"hidden\" }]\n", "files[0].shortcuts[0].show", "normal, minimized"},
      {"shortcuts = [{ name = \"A\", colour = 1 }]\n", "files[0].shortcuts[0].colour", "unknown key"},
      {"shortcuts = [{ name = \"A\" }, { place = \"start-menu\", name = \"B\" }]\n", "files[0].shortcuts[1].name",
       "share name"},
      {"shortcuts = [{ name = \"A\" }, { name = \"A\" }]\n", "files[0].shortcuts[1].folder", "same folder"},
      {"shortcuts = \"A\"\n", "files[0].shortcuts", "must be a list"},
  };
  for (const Case& c : cases) {
    ProjectResult r = ReadFile(c.shortcuts);
    ASSERT_TRUE(std::holds_alternative<ProjectError>(r)) << c.shortcuts;
    const ProjectError& e = std::get<ProjectError>(r);
    EXPECT_EQ(e.line, 6) << c.shortcuts;
    EXPECT_EQ(e.key, c.key) << c.shortcuts;
    EXPECT_NE(e.message.find(c.message), std::string::npos) << e.Describe();
  }
}

// Three installed INI files cover three destination kinds. conf\app.ini in the install tree keeps
// its subfolder, sub\flat.ini in the install folder loses it, and w.ini goes to the Windows
// folder.
TEST(IniUninstallPlace, KnownPlacesBecomeRecordsAndOthersStay) {
  std::vector<ProjectFile> files(3);
  files[0].packageName = "conf\\app.ini";
  files[0].destinationKind = DestinationInstallTree;
  files[1].packageName = "sub\\flat.ini";
  files[1].destinationKind = DestinationInstallFolder;
  files[2].packageName = "w.ini";
  files[2].destinationKind = DestinationWindows;
  // A record is made when the file names an installed file (compared without regard to case), a
  // path under #InstallDir#, a file directly in #Windows#, a bare name, or an absolute path. The
  // folder is "." or ".\sub" under the install folder and empty for the Windows folder. Other
  // markers, a marker inside the name, a Windows subfolder, a plain relative path and ".." give no
  // record.
  struct Case {
    const char* file;
    bool recorded;
    const char* folder;
    const char* name;
  } cases[] = {
      {"CONF\\App.ini", true, ".\\conf", "app.ini"},  // an installed file, named without case
      {"sub\\flat.ini", true, ".", "flat.ini"},
      {"w.ini", true, "", "w.ini"},
      {"#InstallDir#\\x.ini", true, ".", "x.ini"},
      {"#installdir#\\d\\x.ini", true, ".\\d", "x.ini"},
      {"#Windows#\\system.ini", true, "", "system.ini"},
      {"my.ini", true, "", "my.ini"},  // a name alone: the Windows folder
      {"C:\\Data\\my.ini", true, "C:\\Data", "my.ini"},
      {"#AppData#\\x.ini", false, "", ""},
      {"#InstallDir#\\#Date#.ini", false, "", ""},
      {"#Windows#\\sub\\x.ini", false, "", ""},
      {"rel\\x.ini", false, "", ""},
      {"#InstallDir#\\..\\x.ini", false, "", ""},
  };
  for (const Case& c : cases) {
    ProjectIniEntry entry;
    entry.file = c.file;
    entry.section = "S";
    entry.key = "K";
    auto record = UninstallIniEntryFor(files, entry);
    ASSERT_EQ(record.has_value(), c.recorded) << c.file;
    if (!record) continue;
    EXPECT_EQ(record->folder, c.folder) << c.file;
    EXPECT_EQ(record->name, c.name) << c.file;
    EXPECT_EQ(record->section, "S");
    EXPECT_EQ(record->key, "K");
  }
}

// The encoded section starts with a kSectionHeaderSize header. The view skips it and hands the
// rest to a ByteReader, from which records are read one after another until nothing is left.
TEST(IniUninstallPlace, TheUninstallerReadsTheSectionAndRefusesDamagedRecords) {
  writer::Bytes section =
      writer::EncodeUninstallIniSection({{".\\conf", "app.ini", "S", "K"}, {"", "w.ini", "Sec", "Key"}});
  SectionView view = {kIniEntriesSection, 0, section.data() + kSectionHeaderSize,
                      static_cast<u32>(section.size() - kSectionHeaderSize)};
  ByteReader r = ReaderOf(view);
  IniEntryRecord record;
  ASSERT_TRUE(ReadIniEntryRecord(&r, &record));
  EXPECT_EQ(std::string(record.folder.text, record.folder.length), ".\\conf");
  ASSERT_TRUE(ReadIniEntryRecord(&r, &record));
  // The Windows folder is stored as an empty folder of length 0.
  EXPECT_EQ(record.folder.length, 0u);
  EXPECT_EQ(std::string(record.key.text, record.key.length), "Key");
  EXPECT_EQ(r.left, 0u);
  // Each record cut short, or with a part the rules refuse, reads as damaged.
  struct Case {
    // Each field is a two-byte length, low byte first, followed by that many bytes; 1, 0, '.' is
    // the folder ".". The fields come in the order folder, name, section, key.
    std::vector<uint8_t> bytes;
    const char* what;
  } cases[] = {
      {{1, 0, '.', 1, 0, 'a', 1, 0, 'S', 1}, "cut inside the key's length"},
      {{1, 0, '.', 0, 0, 1, 0, 'S', 1, 0, 'K'}, "empty name"},
      {{1, 0, '.', 1, 0, 'a', 0, 0, 1, 0, 'K'}, "empty section"},
      {{1, 0, '.', 1, 0, 'a', 1, 0, 'S', 0, 0}, "empty key"},
      {{2, 0, '.', '.', 1, 0, 'a', 1, 0, 'S', 1, 0, 'K'}, "\"..\" as folder"},
      {{1, 0, 'x', 1, 0, 'a', 1, 0, 'S', 1, 0, 'K'}, "relative folder that is not below \".\""},
      {{1, 0, '.', 1, 0, 'a', 1, 0, 'S', 1, 0, 0}, "NUL in the key"},
  };
  for (const Case& c : cases) {
    // Each damaged case gets its own reader over only its own bytes, so one case cannot affect the
    // next.
    ByteReader damaged = {c.bytes.data(), static_cast<u32>(c.bytes.size())};
    EXPECT_FALSE(ReadIniEntryRecord(&damaged, &record)) << c.what;
  }
}

}  // namespace
}  // namespace authoring
}  // namespace lading
