// A whole product's life as a person sees it: a two-language setup program that lading builds
// from a project file with a licence per language and files in nested folders, installed in the
// second language through every page of the default sequence (language, welcome, licence,
// folder, confirmation, progress, finish), then removed by its own uninstaller.
#include <gtest/gtest.h>

#include <string>

#include "builder/build_package.h"
#include "file_test_support.h"
#include "project_build.h"
#include "temp_folder.h"
#include "test_support.h"
#include "wizard_driver.h"

using namespace lading_test;

namespace {

// Control identifiers of the wizard's frame, banner and pages, shared by every page.
constexpr int kBack = 1045, kNext = 1, kYes = 6, kTitle = 1046;
constexpr int kAccept = 1002, kFolderEdit = 1004, kSecondLanguage = 1022;

// The 5-second timeout with SMTO_ABORTIFHUNG keeps a hung wizard from blocking the test, and the
// result is ignored: later checks show whether the click took effect.
void Click(HWND page, int id) {
  DWORD_PTR ignored;
  SendMessageTimeoutA(GetDlgItem(page, id), BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, 5000, &ignored);
}
void Type(HWND page, int id, const std::string& text) {
  DWORD_PTR ignored;
  SendMessageTimeoutA(GetDlgItem(page, id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()),
                      SMTO_ABORTIFHUNG, 5000, &ignored);
}

bool KeyExists(const std::string& key) {
  HKEY k;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return false;
  RegCloseKey(k);
  return true;
}

// Waits until `path` is gone: the uninstaller's own file and folder go after it has ended.
bool WaitUntilGone(const std::string& path, DWORD timeoutMs) {
  for (DWORD waited = 0; waited < timeoutMs; waited += 100) {
    if (!PathExists(path)) return true;
    Sleep(100);
  }
  return !PathExists(path);
}

TEST(WizardWholeProductTest, TwoLanguagesEveryPageThenTheUninstallerRemovesIt) {
  std::string folder = MakeTempFolder("whole");
  std::string project = folder + "project\\";
  // The empty name creates the project folder itself, and each parent comes before its children,
  // because CreateDirectoryA makes only one level.
  for (const char* sub : {"", "bin", "docs", "docs\\manual", "docs\\de"}) CreateDirectoryA((project + sub).c_str(), nullptr);
  WriteText(project + "bin\\app.exe", "the program");
  WriteText(project + "docs\\manual\\guide.txt", "how to use it");
  WriteText(project + "docs\\readme.txt", "read me");
  WriteText(project + "docs\\de\\liesmich.txt", "lies mich");
  WriteText(project + "licence-en.txt", "You may use this product.\n");
  // The file holds UTF-8, but the licence page is expected to show the sentence with "ü" as the
  // single byte 0xFC and without the final line break.
  WriteText(project + "licence-de.txt", "Sie d\xC3\xBCrfen dieses Produkt benutzen.\n");
  const std::string product = "Whole Product Test";
  const std::string target = folder + "Programme\\Ganz\\Tief";  // three folders that do not exist yet
  // The install folder is a single-quoted TOML literal, so the temporary path's backslashes are
  // not escapes; "languages" restricts a file to the language with that index, so only one of the
  // two "docs" files may install.
  std::string toml =
      "[product]\nname = \"" + product + "\"\nversion = \"1.0\"\n"
      "[install]\nfolder = '" + folder + "English'\n"
      "[[language]]\nname = \"English\"\nlicence_file = \"licence-en.txt\"\n"
      "[[language]]\nname = \"Deutsch\"\nid = 0x0407\nlicence_file = \"licence-de.txt\"\n"
      "[[files]]\nsource = \"bin\"\nfolder = \"bin\"\n"
      "[[files]]\nsource = \"docs/manual\"\nfolder = \"docs\\\\manual\"\n"
      "[[files]]\nsource = \"docs/readme.txt\"\nfolder = \"docs\"\nlanguages = [0]\n"
      "[[files]]\nsource = \"docs/de/liesmich.txt\"\nfolder = \"docs\"\nlanguages = [1]\n";
  WriteText(project + "lading.toml", toml);

  std::string setup = BuildProjectInto(project + "lading.toml", folder + "setup.exe");
  ASSERT_FALSE(setup.empty());

  WizardDriver d;
  ASSERT_TRUE(d.Start(setup));
  ASSERT_TRUE(d.WaitForWizard()) << "no wizard appeared";
  // The page is captured before pressing so that WaitForPageChange can tell the new page from it;
  // the result is null when Next could not be pressed.
  auto next = [&](DWORD timeoutMs = 10000) {
    HWND page = d.PageDialog();
    return d.Press(kNext) ? d.WaitForPageChange(page, timeoutMs) : nullptr;
  };
  // Read anew on each call, because the banner's title changes with every page.
  auto title = [&] { return d.Read(d.Banner(), kTitle).text; };

  HWND page = d.PageDialog();
  ASSERT_EQ(d.Read(page, kSecondLanguage).text, "Deutsch") << "the language page comes first";
  // Selecting the second language takes effect at once, before Next is pressed.
  Click(page, kSecondLanguage);
  EXPECT_EQ(d.Button(kNext).text, "&Weiter >") << "the page's texts change with the choice";

  ASSERT_NE(page = next(), nullptr);
  EXPECT_NE(title().find("Willkommen"), std::string::npos) << title();
  ASSERT_NE(page = next(), nullptr);
  EXPECT_EQ(title(), "Lizenzvereinbarung");
  EXPECT_EQ(d.Read(page, 1001).text, "Sie d\xFCrfen dieses Produkt benutzen.") << "the chosen language's licence";
  EXPECT_FALSE(d.Button(kNext).enabled) << "Next waits for the licence to be accepted";
  Click(page, kAccept);
  ASSERT_NE(page = next(), nullptr);
  EXPECT_EQ(title(), "Zielordner");
  Type(page, kFolderEdit, target);
  // Taken again after typing, as the wait below compares against it; Next is pressed directly
  // because a message box comes before the page changes.
  page = d.PageDialog();
  ASSERT_TRUE(d.Press(kNext));
  // A folder that does not exist yet is created after a question (text 7.5).
  EXPECT_EQ(d.WaitForMessageBox(), "Der Zielordner existiert nicht. Soll er erstellt werden?");
  ASSERT_TRUE(d.Answer(kYes));
  // Only after Yes is answered does the wizard go on to the confirmation page.
  ASSERT_NE(page = d.WaitForPageChange(page), nullptr);
  EXPECT_EQ(title(), "Bereit zur Installation");
  EXPECT_NE(d.Read(page, 1001).text.find(target), std::string::npos) << "the confirmation names the folder";
  EXPECT_EQ(d.Button(kNext).text, "&Installieren");
  EXPECT_TRUE(d.Button(kBack).enabled);
  // The progress page may be over before it could be seen: a few small files install at once.
  ASSERT_TRUE(d.Press(kNext));
  // Polls for up to 600 × 100 ms = 60 s until the title begins with the finish text; find returns
  // 0 only for a match at the start.
  for (int i = 0; i < 600 && title().find("Setup abgeschlossen") != 0; ++i) Sleep(100);
  ASSERT_EQ(title().find("Setup abgeschlossen"), 0u) << "the finish page follows the installation";
  EXPECT_EQ(d.Button(kNext).text, "&Fertig stellen");
  EXPECT_FALSE(d.Button(kBack).enabled) << "nothing to go back to after the installation";
  ASSERT_TRUE(d.Press(kNext));
  EXPECT_EQ(d.WaitForExit(60000), 0u);

  std::string installed = target + "\\";
  EXPECT_EQ(ReadWholeText(installed + "bin\\app.exe"), "the program");
  EXPECT_EQ(ReadWholeText(installed + "docs\\manual\\guide.txt"), "how to use it");
  EXPECT_EQ(ReadWholeText(installed + "docs\\liesmich.txt"), "lies mich");
  EXPECT_FALSE(PathExists(installed + "docs\\readme.txt")) << "the other language's file";
  // The typed folder replaced the project's default folder, so the default must never have been
  // created.
  EXPECT_FALSE(PathExists(folder + "English")) << "the first language's folder";
  ASSERT_TRUE(PathExists(installed + "uninstall.exe"));
  // The setup registers the product under its name in the uninstall list of HKEY_LOCAL_MACHINE.
  const std::string uninstallKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + product;
  EXPECT_TRUE(KeyExists(uninstallKey));

  STARTUPINFOA si = {sizeof si};
  PROCESS_INFORMATION pi = {};
  // The path is quoted because it may contain blanks; /Q runs the uninstaller without its question
  // and notices.
  std::string command = "\"" + installed + "uninstall.exe\" /Q";
  // CreateProcessA may write into the command line, so it gets the string's own buffer rather than
  // a literal.
  ASSERT_TRUE(CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
  ASSERT_EQ(WaitForSingleObject(pi.hProcess, 60000), WAIT_OBJECT_0);
  // Preset to a nonzero value, so a failing GetExitCodeProcess cannot pass as success.
  DWORD code = 1;
  GetExitCodeProcess(pi.hProcess, &code);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  EXPECT_EQ(code, 0u);
  EXPECT_FALSE(KeyExists(uninstallKey));
  // Covers the three folders the setup created, which may remain until the uninstaller's own file
  // is gone.
  EXPECT_TRUE(WaitUntilGone(target, 20000)) << "every file and the folders it made are removed";
  EXPECT_FALSE(PathExists(installed + "bin\\app.exe"));
  EXPECT_FALSE(PathExists(installed + "docs\\manual\\guide.txt"));
}

}  // namespace
