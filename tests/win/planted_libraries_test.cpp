// Libraries planted beside a downloaded setup program under the names of Windows libraries.
// Windows looks for a library in the program's own folder before the system folder, for
// static imports and for LoadLibrary with a bare name alike; only the KnownDLLs, and comctl32
// through the manifest, always come from the system folder. Wine prefers its own builtin
// libraries, so the runs here tell it to prefer the ones found on disk ("n,b"), as Windows
// does. planted_library.dll, copied under each name, leaves NAME.loaded when it is loaded.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "e2e_package.h"
#include "formats/package_format.h"
#include "install_support.h"
#include "wizard_driver.h"
#include "temp_folder.h"
#include "file_test_support.h"

namespace {

// The libraries that engine or uninstaller import or load at run time and that are not
// KnownDLLs.
const char* const kPlantedNames[] = {"version", "uxtheme", "riched20", "riched32", "comctl32"};

// Wine's own user32 imports version.dll, and its libraries load uxtheme.dll past the search
// restriction of the program; Windows' own libraries do neither. In a GUI program under Wine
// these two markers therefore say nothing about the program: what they would bring is shown
// by the loader's table below and by the answers of the version service.
std::vector<std::string> WithoutWinesOwn(std::vector<std::string> loaded) {
  std::vector<std::string> left;
  for (const std::string& name : loaded)
    if (name != "version" && name != "uxtheme") left.push_back(name);
  return left;
}

class PlantedLibraries : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = lading_test::MakeTempFolder("planted");
    std::string library = lading_test::ProgramFolder() + "planted_library.dll";
    for (const char* name : kPlantedNames)
      ASSERT_TRUE(CopyFileA(library.c_str(), (folder_ + name + ".dll").c_str(), FALSE)) << name;
  }
  void TearDown() override {
    for (const std::string& key : overrideKeys_) {
      RegDeleteKeyA(HKEY_CURRENT_USER, (key + "\\DllOverrides").c_str());
      RegDeleteKeyA(HKEY_CURRENT_USER, key.c_str());
    }
  }

  // Makes Wine prefer the planted libraries for the program file `name`, as Windows would.
  // Wine reads per-program overrides from the registry when a program starts; the
  // WINEDLLOVERRIDES variable reaches only programs started from Linux. A program without
  // the engine's manifest, which keeps comctl32 in the system, keeps Wine's comctl32 when
  // `exceptCommonControls`.
  void PreferLibrariesOnDisk(const std::string& name, bool exceptCommonControls = false) {
    std::string key = "Software\\Wine\\AppDefaults\\" + name;
    overrideKeys_.push_back(key);
    HKEY overrides;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, (key + "\\DllOverrides").c_str(), 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, &overrides, nullptr),
              ERROR_SUCCESS);
    static const char kOnDiskFirst[] = "native,builtin";
    for (const char* library : kPlantedNames)
      if (!exceptCommonControls || std::string(library) != "comctl32")
        RegSetValueExA(overrides, library, 0, REG_SZ, reinterpret_cast<const BYTE*>(kOnDiskFirst),
                       sizeof kOnDiskFirst);
    RegCloseKey(overrides);
  }

  // `source` copied beside the planted libraries as `name`, a name of its own so that the
  // overrides reach no other program.
  std::string Beside(const std::string& source, const std::string& name,
                     bool exceptCommonControls = false) {
    std::string copy = folder_ + name;
    EXPECT_TRUE(CopyFileA(source.c_str(), copy.c_str(), FALSE)) << source;
    PreferLibrariesOnDisk(name, exceptCommonControls);
    return copy;
  }

  // The planted libraries that left their marker, then the markers removed for the next run.
  std::vector<std::string> TakeLoaded() {
    std::vector<std::string> loaded;
    for (const char* name : kPlantedNames) {
      std::string marker = folder_ + name + ".loaded";
      if (GetFileAttributesA(marker.c_str()) == INVALID_FILE_ATTRIBUTES) continue;
      loaded.push_back(name);
      DeleteFileA(marker.c_str());
    }
    return loaded;
  }

  std::string folder_;
  std::vector<std::string> overrideKeys_;
};

// The control first: a program that names a library without its folder loads the planted
// one, so a run that loads none of them is not merely Wine refusing all of them. The engine's
// loader, by the full path in the system folder, takes the system's own even where nothing
// restricts the search (Windows before 7 with KB2533623). What the system's library imports
// in turn is searched for as usual there (riched32 imports riched20), which is why the engine
// restricts the search first where Windows can.
TEST_F(PlantedLibraries, BareNamesLoadThemAndTheEnginesLoaderDoesNot) {
  std::string program = Beside(lading_test::ProgramFolder() + "load_library.exe",
                               "planted_load_library.exe");
  for (const char* name : kPlantedNames) {
    std::string library = std::string(name) + ".dll";
    EXPECT_EQ(lading_test::RunAndWait("\"" + program + "\" " + library), 0u) << name;
    EXPECT_EQ(TakeLoaded(), std::vector<std::string>{name});
    EXPECT_EQ(lading_test::RunAndWait("\"" + program + "\" --system " + library), 0u) << name;
    std::vector<std::string> loaded = TakeLoaded();
    EXPECT_EQ(std::find(loaded.begin(), loaded.end(), name), loaded.end()) << name;
  }
}

// The engine starts and loads its package; the same setup program is installed with a
// version question, which only the system's version service can ask (the planted one finds no
// version and would replace the file without a question); the uninstaller that installation
// leaves beside the planted libraries removes it again. None of the planted libraries is
// loaded on the way.
TEST_F(PlantedLibraries, SetupAndUninstallerLoadNoneOfThem) {
  lading_test::TestPackage package;
  package.product = "Lading Planted " + std::to_string(GetCurrentProcessId());
  package.folder = folder_.substr(0, folder_.size() - 1);
  // Registered for removal: the uninstaller honours its folder's records only when the
  // product's Uninstall entry names a file in that folder.
  package.languageFlags = lading::RegisterForRemoval;
  const std::string uninstallKey =
      "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + package.product;
  lading_test::PackageFile library{"lib.dll", "the package's library"};
  library.flags = lading::CheckVersion;
  library.version.versionMs = 0x00010001;  // 1.1.9.9, older than the installed 1.2.0.0
  library.version.versionLs = 0x00090009;
  package.files = {library, {"readme.txt", "installed beside the planted libraries"}};
  std::string installed =
      lading_test::ReadWholeText(lading_test::ProgramFolder() + "version_1_2_0_0.dll");
  lading_test::WriteText(folder_ + "lib.dll", installed);
  std::string setup = lading_test::WriteSetupProgram(package, folder_, "planted_setup.exe");
  PreferLibrariesOnDisk("planted_setup.exe");

  {
    // The engine starts, loads its package and shows its wizard; closing it ends the run.
    lading_test::WizardDriver wizard;
    ASSERT_TRUE(wizard.Start(setup));
    ASSERT_TRUE(wizard.WaitForMainWindow());
    PostMessageA(wizard.MainWindow(), WM_SYSCOMMAND, SC_CLOSE, 0);
    if (!wizard.WaitForMessageBox(3000).empty()) wizard.Answer(6);  // Cancel asks first
    if (!wizard.WaitForMessageBox(3000).empty()) wizard.Answer(1);
    EXPECT_EQ(wizard.WaitForExit(), 0u);
  }
  EXPECT_EQ(WithoutWinesOwn(TakeLoaded()), std::vector<std::string>{});

  // silent_install.exe runs the engine's installation but carries no manifest, and a program
  // without one takes comctl32 from its own folder on Windows too.
  constexpr int kNo = 7;
  constexpr bool kExceptCommonControls = true;
  lading_test::InstallRun run = lading_test::RunSilentInstallFrom(
      Beside(lading_test::ProgramFolder() + "silent_install.exe", "planted_silent_install.exe",
             kExceptCommonControls),
      setup, "", kNo);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.question, "");
  EXPECT_EQ(run.statuses,
            (std::vector<std::string>{"0 uninstall.exe", "501 lib.dll", "25 readme.txt"}));
  EXPECT_TRUE(lading_test::ReadWholeText(folder_ + "lib.dll") == installed)
      << "the installed library was replaced";
  EXPECT_EQ(WithoutWinesOwn(TakeLoaded()), std::vector<std::string>{});

  std::string uninstaller = Beside(folder_ + "uninstall.exe", "planted_uninstall.exe");
  EXPECT_EQ(lading_test::RunAndWait("\"" + uninstaller + "\" /X"), 0u);
  EXPECT_EQ(GetFileAttributesA((folder_ + "readme.txt").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(WithoutWinesOwn(TakeLoaded()), std::vector<std::string>{});
  // The copy leaves the entry that names the original uninstaller.
  RegDeleteKeyA(HKEY_LOCAL_MACHINE, uninstallKey.c_str());
}

}  // namespace
