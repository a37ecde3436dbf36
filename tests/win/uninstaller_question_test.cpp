// Started without arguments (as the Uninstall entry starts it), the uninstaller asks first,
// in the product's language, and tells when it is done.
#include <gtest/gtest.h>

#include "uninstaller_fixture.h"

using namespace uninstaller_test;
using lading::writer::AddProductKey;
using lading::kRootCurrentUser;
using lading::writer::UninstallerTexts;

namespace {

// An installation plus the names the tests check against: its folder, its scratch product key and
// the caption that identifies its message boxes.
struct AskedInstallation {
  Installation installation;
  std::string folder;
  std::string key;
  std::string caption;
};

// Builds and installs a one-group installation in the temporary folder whose records name the
// uninstaller itself and a.txt; `question` and `done` become the texts the uninstaller shows.
AskedInstallation MakeInstallation(const std::string& name, const std::string& question, const std::string& done) {
  AskedInstallation a;
  a.folder = TempFolder() + "LadingUT Question " + name + " " + Tag();
  a.installation.uninstaller = a.folder + "\\uninst.exe";
  a.installation.groups.resize(1);
  a.installation.groups[0].files = {{".", "uninst.exe", 0}, {".", "a.txt", 0}};
  // Tag() in the key and caption keeps a test process from finding another process's key or
  // message box.
  a.key = std::string(kScratchKey) + "\\Question " + name + " " + Tag();
  AddProductKey(a.installation.groups[0].language, kRootCurrentUser, a.key, 0);
  a.caption = "LadingUT " + name + " " + Tag();
  a.installation.groups[0].language.texts = UninstallerTexts{a.caption, question, done, "", ""};
  // Registered, as a setup does: the uninstaller then trusts the records beside it.
  a.installation.groups[0].language.uninstallKeyName = kScratchProductPrefix + name + " " + Tag();
  Install(a.installation);
  return a;
}

TEST(UninstallerQuestion, NoKeepsEverythingAndEndsWithOne) {
  AskedInstallation a = MakeInstallation("No", "Wirklich entfernen?", "Entfernt.");
  // Started rather than run to its end, because its box must be answered while it is running.
  HANDLE process = Start("\"" + a.installation.uninstaller + "\"");
  EXPECT_EQ(AnswerMessageBox(a.caption, IDNO), "Wirklich entfernen?");
  // Declining ends with exit code 1 and leaves both the file and the product key in place.
  EXPECT_EQ(Wait(process), 1u);
  EXPECT_TRUE(FileExists(a.folder + "\\a.txt"));
  EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, a.key));
  // Gives a self-deletion, had one been started, time to remove the uninstaller before the check.
  Sleep(2000);
  EXPECT_TRUE(FileExists(a.installation.uninstaller)) << "declining must not delete the uninstaller";
  // Nothing was removed, so the test cleans up itself, including the Uninstall entry that Install
  // wrote.
  DeleteFileA((a.folder + "\\a.txt").c_str());
  DeleteFileA(a.installation.uninstaller.c_str());
  RemoveDirectoryA(a.folder.c_str());
  DeleteTree(HKEY_CURRENT_USER, a.key);
  DeleteTree(HKEY_LOCAL_MACHINE, kUninstallKey + a.installation.groups[0].language.uninstallKeyName);
}

TEST(UninstallerQuestion, YesRemovesTellsAndDeletesTheUninstaller) {
  AskedInstallation a = MakeInstallation("Yes", "Wirklich entfernen?", "Entfernt.");
  HANDLE process = Start("\"" + a.installation.uninstaller + "\"");
  EXPECT_EQ(AnswerMessageBox(a.caption, IDYES), "Wirklich entfernen?");
  // After Yes, a second box with the done text must be confirmed before the process ends with 0.
  EXPECT_EQ(AnswerMessageBox(a.caption, IDOK), "Entfernt.");
  EXPECT_EQ(Wait(process), 0u);
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, a.key));
  // The uninstaller and its folder disappear only after the process has ended, hence the polling.
  EXPECT_TRUE(WaitUntilGone({a.installation.uninstaller, a.folder}, 60000));
}

TEST(UninstallerQuestion, EmptyTextsAskAndTellNothing) {
  AskedInstallation a = MakeInstallation("Silent", "", "");
  // With empty texts no box appears, so the uninstaller runs to its end without any answer.
  EXPECT_EQ(RunUninstaller(a.installation.uninstaller, ""), 0u);
  EXPECT_FALSE(FileExists(a.folder + "\\a.txt"));
  EXPECT_TRUE(WaitUntilGone({a.installation.uninstaller, a.folder}, 60000));
}

}  // namespace
