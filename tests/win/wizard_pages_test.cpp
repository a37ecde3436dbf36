// The wizard's own pages in setup programs made with lading's default look and texts, driven
// from outside as a person would: the licence, the destination folder with its checks, the
// confirmation and the choice of language.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <variant>
#include <vector>

#include "builder/build_package.h"
#include "builder/wizard_layout.h"
#include "e2e_package.h"
#include "file_test_support.h"
#include "project_build.h"
#include "project/default_texts.h"
#include "project/project_file.h"
#include "temp_folder.h"
#include "test_support.h"
#include "wizard_driver.h"

using namespace lading_test;

namespace {

constexpr int kBack = 1045, kNext = 1, kCancel = 2, kYes = 6, kNo = 7, kOk = 1;
constexpr int kTitle = 1046;
constexpr int kAccept = 1002, kDecline = 1003, kFolderEdit = 1004, kBrowse = 1005;
constexpr int kSpaceNeeded = 1016, kSpaceAvailable = 1019;

// Messages sent to another process's controls: the click and the text reach its window
// procedure as if a person had clicked or typed.
void Click(HWND page, int id) {
  DWORD_PTR ignored;
  SendMessageTimeoutA(GetDlgItem(page, id), BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, 5000, &ignored);
}
void Type(HWND page, int id, const std::string& text) {
  DWORD_PTR ignored;
  SendMessageTimeoutA(GetDlgItem(page, id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()),
                      SMTO_ABORTIFHUNG, 5000, &ignored);
}
bool Checked(HWND page, int id) {
  return SendMessageA(GetDlgItem(page, id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

struct DialogSearch {
  DWORD pid;
  HWND found;
};

BOOL CALLBACK FindDialogWithOk(HWND w, LPARAM context) {
  auto* s = reinterpret_cast<DialogSearch*>(context);
  DWORD pid = 0;
  GetWindowThreadProcessId(w, &pid);
  char name[16] = "";
  GetClassNameA(w, name, sizeof name);
  if (pid == s->pid && std::string(name) == "#32770" && IsWindowVisible(w) && GetDlgItem(w, IDOK)) s->found = w;
  return TRUE;
}

// The visible dialog with an OK button among the top-level windows of `main`'s process.
HWND FolderDialogOf(HWND main) {
  DialogSearch search = {0, nullptr};
  GetWindowThreadProcessId(main, &search.pid);
  EnumWindows(FindDialogWithOk, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

const char kLicenceLine[] = "Permission is granted to use this demo product on any number of computers.";

class WizardPagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = MakeTempFolder("pages");
    CreateDirectoryA((folder_ + "project").c_str(), nullptr);
    CreateDirectoryA((folder_ + "project\\files").c_str(), nullptr);
    WriteText(folder_ + "project\\files\\readme.txt", "read me");
    WriteText(folder_ + "project\\files\\liesmich.txt", "lies mich");
    // Longer than a rich edit control's default limit of 32,767 characters and than lading's
    // limit of other texts: a licence of 64 KB is built and shown whole.
    std::string licence;
    while (licence.size() < 65536) licence += std::string(kLicenceLine) + "\n";
    WriteText(folder_ + "project\\licence.txt", licence);
    licence_ = licence;
    for (size_t at = licence_.find('\n'); at != std::string::npos; at = licence_.find('\n', at + 2))
      licence_.insert(at, "\r");
    licence_.resize(licence_.size() - 2);  // the final line end is not part of the text
  }

  // The start of a project: the product, its folder below the test folder with more keys of
  // [install], one file.
  std::string Head(const std::string& folder = "installed", const std::string& install = "") {
    return "[product]\nname = \"Pages Test\"\n[install]\nfolder = '" + folder_ + folder + "'\n" + install +
           "[uninstall]\nenabled = false\n[[files]]\nsource = \"files/readme.txt\"\n";
  }
  // Builds `toml` with lading's builder and the engine beside the tests.
  std::string Build(const std::string& toml) {
    WriteText(folder_ + "project\\lading.toml", toml);
    return BuildProjectInto(folder_ + "project\\lading.toml", folder_ + "setup.exe");
  }
  void StartWizard(WizardDriver* d, const std::string& setup) {
    ASSERT_TRUE(d->Start(setup));
    ASSERT_TRUE(d->WaitForWizard()) << "no wizard appeared";
  }
  // Presses `button` of the button bar; the page that follows, or null when none does.
  HWND Go(WizardDriver& d, int button, DWORD timeoutMs = 10000) {
    HWND page = d.PageDialog();
    return d.Press(button) ? d.WaitForPageChange(page, timeoutMs) : nullptr;
  }
  std::string BannerTitle(WizardDriver& d) { return d.Read(d.Banner(), kTitle).text; }
  // Cancel, confirm and acknowledge: the wizard ends.
  void CancelWizard(WizardDriver& d) {
    ASSERT_TRUE(d.Press(kCancel));
    EXPECT_EQ(d.WaitForMessageBox(), "Setup is not finished. Do you really want to leave?");
    ASSERT_TRUE(d.Answer(kYes));
    EXPECT_EQ(d.WaitForMessageBox(), "Setup did not complete.");
    ASSERT_TRUE(d.Answer(kOk));
    EXPECT_EQ(d.WaitForExit(), 0u);
  }
  // Presses Next, expects `message`, answers it with `answer` and sees the page stay.
  void NextIsRefused(WizardDriver& d, const std::string& message, int answer = kOk) {
    HWND page = d.PageDialog();
    ASSERT_TRUE(d.Press(kNext));
    EXPECT_EQ(d.WaitForMessageBox(), message);
    ASSERT_TRUE(d.Answer(answer));
    Sleep(300);
    EXPECT_EQ(d.PageDialog(), page) << "the page stays";
  }

  std::string folder_;
  std::string licence_;  // as the page shows it
};

TEST_F(WizardPagesTest, LicenceOffersNextOnlyWhileAcceptIsChosen) {
  WizardDriver d;
  StartWizard(&d, Build(Head() + "[wizard]\npages = [\"licence\", \"folder\"]\nlicence_file = \"licence.txt\"\n"));
  HWND page = d.PageDialog();
  EXPECT_EQ(BannerTitle(d), "Licence Agreement");
  EXPECT_EQ(d.Read(page, 1001).text, licence_);
  EXPECT_EQ(d.Read(page, kAccept).text, "I &accept the agreement");
  EXPECT_TRUE(Checked(page, kDecline));
  EXPECT_FALSE(Checked(page, kAccept));
  EXPECT_FALSE(d.Button(kNext).enabled);
  EXPECT_FALSE(d.Button(kBack).enabled) << "the first page";
  struct Step { int click; bool nextEnabled; };
  for (Step s : {Step{kAccept, true}, Step{kDecline, false}, Step{kDecline, false}, Step{kAccept, true}}) {
    Click(page, s.click);
    EXPECT_EQ(d.Button(kNext).enabled, s.nextEnabled) << "after " << s.click;
    EXPECT_EQ(d.PageDialog(), page) << "a choice does not leave the page";
  }
  WizardDriver::Screenshot("page_licence");
  page = Go(d, kNext);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(BannerTitle(d), "Destination Folder");
  // Back shows the licence again as it starts: declined, Next disabled.
  page = Go(d, kBack);
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(Checked(page, kDecline));
  EXPECT_FALSE(d.Button(kNext).enabled);
  CancelWizard(d);
}

// The information text fills its page; text 1.3, when given, is the caption of Next there and
// only there.
TEST_F(WizardPagesTest, InformationShowsItsTextAndItsOwnNextCaption) {
  WriteText(folder_ + "project\\info.txt", "Version 2 reads the settings of version 1.\nNothing else changes.\n");
  struct Case { const char* caption; const char* next; };
  for (Case c : {Case{"", "&Next >"}, Case{"I have &read it", "I have &read it"}}) {
    SCOPED_TRACE(c.next);
    WizardDriver d;
    StartWizard(&d, Build(Head() + "[wizard]\npages = [\"information\", \"folder\"]\ninformation_file = \"info.txt\"\n"
                          "[[language]]\n[language.texts]\n\"1.3\" = \"" + c.caption + "\"\n"));
    EXPECT_EQ(BannerTitle(d), "Information");
    EXPECT_EQ(d.Read(d.PageDialog(), 1000).text, "Version 2 reads the settings of version 1.\r\nNothing else changes.");
    EXPECT_EQ(d.Button(kNext).text, c.next);
    if (c.caption[0]) WizardDriver::Screenshot("page_information");
    ASSERT_NE(Go(d, kNext), nullptr);
    EXPECT_EQ(d.Button(kNext).text, "&Next >") << "the next page has the usual caption";
    CancelWizard(d);
  }
}

TEST_F(WizardPagesTest, TheFolderIsShownWithoutItsFinalBackslashUnlessItIsARoot) {
  struct Case { const char* folder; const char* shown; };
  for (Case c : {Case{"C:\\", "C:\\"}, Case{"C:\\Apps\\", "C:\\Apps"}}) {
    WizardDriver d;
    std::string toml = Head() + "[wizard]\npages = [\"folder\", \"confirm\"]\n";
    toml.replace(toml.find("folder = '"), toml.find("'\n", toml.find("folder = '")) - toml.find("folder = '") + 1,
                 std::string("folder = '") + c.folder + "'");
    StartWizard(&d, Build(toml));
    EXPECT_EQ(d.Read(d.PageDialog(), kFolderEdit).text, c.shown) << c.folder;
    CancelWizard(d);
  }
}

TEST_F(WizardPagesTest, NextChecksTheFolderAndShowsItOnTheConfirmationPage) {
  WizardDriver d;
  StartWizard(&d, Build(Head("new\\deeper") +
                        "[wizard]\npages = [\"welcome\", \"folder\", \"confirm\", \"finish\"]\n"));
  HWND page = d.PageDialog();
  WizardDriver::Screenshot("page_welcome");
  page = Go(d, kNext);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(d.Read(page, kFolderEdit).text, folder_ + "new\\deeper");
  EXPECT_EQ(d.Read(page, kBrowse).text, "...");
  EXPECT_EQ(d.Read(page, 1017).text, "Space required:");
  EXPECT_EQ(d.Read(page, kSpaceNeeded).text, "1 MB");
  WizardDriver::Screenshot("page_folder");

  // An empty folder is refused and the page stays.
  Type(page, kFolderEdit, "");
  NextIsRefused(d, "The destination folder is not valid. Please choose another one.");
  // A folder that does not exist: the question, and No keeps the page without creating it.
  Type(page, kFolderEdit, folder_ + "new\\deeper");
  NextIsRefused(d, "The destination folder does not exist. Create it?", kNo);
  EXPECT_FALSE(PathExists(folder_ + "new"));
  ASSERT_TRUE(d.Press(kNext));
  EXPECT_EQ(d.WaitForMessageBox(), "The destination folder does not exist. Create it?");
  ASSERT_TRUE(d.Answer(kYes));
  page = d.WaitForPageChange(page);
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(PathExists(folder_ + "new\\deeper"));
  EXPECT_EQ(BannerTitle(d), "Ready to Install");
  EXPECT_EQ(d.Read(page, 1001).text,
            "Pages Test will be installed into:\r\n" + folder_ + "new\\deeper\r\n\r\nClick Install to begin.");
  EXPECT_EQ(d.Button(kNext).text, "&Install");
  WizardDriver::Screenshot("page_confirmation");
  CancelWizard(d);
}

TEST_F(WizardPagesTest, AMissingFolderIsCreatedWithoutAQuestionWhenItsTextIsEmpty) {
  WizardDriver d;
  StartWizard(&d, Build(Head("made\\here") + "[wizard]\npages = [\"folder\", \"confirm\"]\n"
                        "[[language]]\n[language.texts]\n\"7.6\" = \"\"\n"));
  HWND page = d.PageDialog();
  page = Go(d, kNext);
  ASSERT_NE(page, nullptr) << "no question held the page";
  EXPECT_TRUE(PathExists(folder_ + "made\\here"));
  CancelWizard(d);
}

TEST_F(WizardPagesTest, AFolderTheUserMayNotChangeIsReadOnlyAndStillChecked) {
  struct Case { bool changeable; };
  for (Case c : {Case{true}, Case{false}}) {
    SCOPED_TRACE(c.changeable ? "changeable" : "fixed");
    WizardDriver d;
    StartWizard(&d, Build(Head(c.changeable ? "free" : "fixed",
                               std::string("user_may_change_folder = ") + (c.changeable ? "true\n" : "false\n")) +
                          "[wizard]\npages = [\"folder\", \"confirm\"]\n"));
    HWND page = d.PageDialog();
    LONG style = GetWindowLongA(GetDlgItem(page, kFolderEdit), GWL_STYLE);
    EXPECT_EQ((style & ES_READONLY) != 0, !c.changeable);
    EXPECT_EQ(d.Read(page, kBrowse).enabled, c.changeable);
    ASSERT_TRUE(d.Press(kNext));
    EXPECT_EQ(d.WaitForMessageBox(), "The destination folder does not exist. Create it?");
    ASSERT_TRUE(d.Answer(kYes));
    ASSERT_NE(d.WaitForPageChange(page), nullptr);
    EXPECT_TRUE(PathExists(folder_ + (c.changeable ? "free" : "fixed")));
    CancelWizard(d);
  }
}

TEST_F(WizardPagesTest, AMissingRequiredFileKeepsTheFolderPage) {
  WizardDriver d;
  std::string toml = Head("installed", "required_file = 'C:\\no such folder\\needed.dll'\n") +
                     "[wizard]\npages = [\"folder\", \"confirm\"]\n";
  StartWizard(&d, Build(toml));
  HWND page = d.PageDialog();
  ASSERT_TRUE(d.Press(kNext));
  // The folder comes first: it is made, then the required file is looked for.
  EXPECT_EQ(d.WaitForMessageBox(), "The destination folder does not exist. Create it?");
  ASSERT_TRUE(d.Answer(kYes));
  EXPECT_EQ(d.WaitForMessageBox(), "A file that this setup requires is missing.");
  ASSERT_TRUE(d.Answer(kOk));
  Sleep(300);
  EXPECT_EQ(d.PageDialog(), page) << "the page stays";
  NextIsRefused(d, "A file that this setup requires is missing.");
  CancelWizard(d);
}

// The shell's folder dialog opens on the folder typed (selected when it can be entered);
// Cancel changes nothing, OK writes the chosen folder back without its final backslash.
TEST_F(WizardPagesTest, BrowseOpensOnTheTypedFolderAndWritesTheChoiceBack) {
  WizardDriver d;
  StartWizard(&d, Build(Head() + "[wizard]\npages = [\"folder\", \"confirm\"]\n"));
  HWND page = d.PageDialog();
  struct Case { std::string typed; int answer; std::string after; };
  const Case cases[] = {
      {folder_ + "no such folder", IDCANCEL, folder_ + "no such folder"},
      {folder_ + "project\\", IDCANCEL, folder_ + "project\\"},
      {folder_ + "project\\", IDOK, folder_ + "project"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Type(page, kFolderEdit, c.typed);
    PostMessageA(GetDlgItem(page, kBrowse), BM_CLICK, 0, 0);  // the dialog holds a sent message
    ASSERT_NE(d.WaitForMessageBox(10000, IDOK), "") << "no folder dialog";
    HWND browser = FolderDialogOf(d.MainWindow());
    ASSERT_NE(browser, nullptr);
    bool titled = false;  // text 7.1 above the folders
    for (HWND child = GetWindow(browser, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
      char text[64] = "";
      GetWindowTextA(child, text, sizeof text);
      titled = titled || std::string(text) == "Choose the destination folder:";
    }
    EXPECT_TRUE(titled);
    if (c.answer == IDOK) WizardDriver::Screenshot("page_folder_browse");
    ASSERT_TRUE(d.Answer(c.answer));
    Sleep(300);
    EXPECT_EQ(d.Read(page, kFolderEdit).text, c.after);
  }
  CancelWizard(d);
}

// A write-protected file where the installation writes asks before the installation begins;
// only No keeps the confirmation page.
TEST_F(WizardPagesTest, WriteProtectedFilesAreAskedAboutOnTheConfirmationPage) {
  CreateDirectoryA((folder_ + "installed").c_str(), nullptr);
  std::string existing = folder_ + "installed\\readme.txt";
  WriteText(existing, "old");
  SetFileAttributesA(existing.c_str(), FILE_ATTRIBUTE_READONLY);
  WizardDriver d;
  StartWizard(&d, Build(Head() + "[wizard]\npages = [\"folder\", \"confirm\", \"finish\"]\n"));
  HWND page = Go(d, kNext);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(BannerTitle(d), "Ready to Install");
  NextIsRefused(d, "Some files to be replaced are write-protected. Overwrite them?", kNo);
  ASSERT_TRUE(d.Press(kNext));
  EXPECT_EQ(d.WaitForMessageBox(), "Some files to be replaced are write-protected. Overwrite them?");
  ASSERT_TRUE(d.Answer(kYes));
  EXPECT_NE(d.WaitForPageChange(page), nullptr) << "Yes goes on";
  SetFileAttributesA(existing.c_str(), FILE_ATTRIBUTE_NORMAL);
  d.Press(kNext);
  d.WaitForExit();
}

// Entries that claim more than any disk here holds (their data stay small).
TEST_F(WizardPagesTest, TooLittleSpaceAsksAndNoKeepsThePage) {
  constexpr uint32_t kClaimed = 0xFFFF0000u;  // whole 4 KB clusters: 4095.9 MB
  constexpr int kFiles = 64;
  ULARGE_INTEGER free;
  ASSERT_TRUE(GetDiskFreeSpaceExA(folder_.c_str(), &free, nullptr, nullptr));
  if (free.QuadPart / kClaimed >= kFiles) GTEST_SKIP() << "this disk holds more than the files claim";
  lading::writer::SetupSettings look;
  lading::authoring::ApplyLook(lading::authoring::Look(), {}, &look);
  lading::authoring::TextTable texts = lading::authoring::DefaultTexts("english");
  lading::authoring::SubstituteProductNames(&texts, "Pages Test", "");
  TestPackage shape;
  shape.folder = folder_ + "big";
  shape.uninstaller = false;
  shape.settings = &look;
  shape.languageFlags = lading::FolderChangeable;
  shape.pageSequence = {3, 4};
  std::map<int, std::vector<std::string>> sections;
  for (const auto& [key, text] : texts) {
    std::vector<std::string>& section = sections[key.first];
    if (section.size() <= static_cast<size_t>(key.second)) section.resize(key.second + 1);
    section[key.second] = text;
  }
  sections[7][6] = "";  // the folder is made without a question
  shape.sections.assign(sections.begin(), sections.end());
  for (int i = 0; i < kFiles; ++i) {
    PackageFile f;
    f.name = "big" + std::to_string(i) + ".dat";
    f.content = "x";
    f.claimedSize = kClaimed;
    shape.files.push_back(f);
  }
  WizardDriver d;
  StartWizard(&d, WriteSetupProgram(shape, folder_));
  HWND page = d.PageDialog();
  // 64 files of 4095.9375 MB each (whole clusters of any size up to 64 KB) make 262140 MB.
  EXPECT_EQ(d.Read(page, kSpaceNeeded).text, "262140 MB");
  std::string available = d.Read(page, kSpaceAvailable).text;
  EXPECT_NE(available, "0 MB");
  EXPECT_EQ(available.substr(available.size() - 3), " MB");
  // The figures follow the folder as it is typed: a drive that does not exist has no space.
  Type(page, kFolderEdit, "Q:\\nowhere");
  EXPECT_EQ(d.Read(page, kSpaceAvailable).text, "0 MB");
  Type(page, kFolderEdit, folder_ + "big");
  EXPECT_EQ(d.Read(page, kSpaceAvailable).text, available);
  NextIsRefused(d, "There is not enough disk space. Continue anyway?", kNo);
  ASSERT_TRUE(d.Press(kNext));
  EXPECT_EQ(d.WaitForMessageBox(), "There is not enough disk space. Continue anyway?");
  ASSERT_TRUE(d.Answer(kYes));
  EXPECT_NE(d.WaitForPageChange(page), nullptr) << "Yes goes on";
  CancelWizard(d);
}

// Two languages: the choice changes the texts of the page shown, every later page and what
// is installed where.
TEST_F(WizardPagesTest, ChoosingTheSecondLanguageSwitchesTextsFilesAndFolder) {
  std::string toml = "[product]\nname = \"Pages Test\"\n[install]\nfolder = '" + folder_ +
                     "english'\n[uninstall]\nenabled = false\n"
                     "[wizard]\npages = [\"language\", \"welcome\", \"folder\", \"finish\"]\n"
                     "install_without_progress_page = true\n"
                     "[[language]]\nname = \"English\"\n[language.texts]\n\"7.6\" = \"\"\n"
                     "[[language]]\nname = \"Deutsch\"\nid = 0x0407\nfolder = '" + folder_ + "deutsch'\n"
                     "[language.texts]\n\"7.6\" = \"\"\n\"10.2\" = \"Bitte w\xC3\xA4hlen Sie die Sprache.\"\n"
                     "\"0.0\" = \"Willkommen\"\n\"8.1\" = \"&Weiter >\"\n\"8.2\" = \"Abbrechen\"\n"
                     "[[files]]\nsource = \"files/readme.txt\"\nlanguages = [0]\n"
                     "[[files]]\nsource = \"files/liesmich.txt\"\nlanguages = [1]\n";
  WizardDriver d;
  StartWizard(&d, Build(toml));
  HWND page = d.PageDialog();
  EXPECT_EQ(d.Read(page, 1021).text, "English");
  EXPECT_EQ(d.Read(page, 1022).text, "Deutsch");
  EXPECT_FALSE(d.Read(page, 1023).exists) << "one choice per language";
  EXPECT_TRUE(Checked(page, 1021));
  EXPECT_EQ(d.Read(page, 1000).text, "Please choose the language to use during the installation.");
  EXPECT_EQ(d.Button(kNext).text, "&Next >");
  Click(page, 1022);
  EXPECT_EQ(d.PageDialog(), page) << "the same page";
  EXPECT_EQ(d.Read(page, 1000).text, "Bitte w\xE4hlen Sie die Sprache.");
  EXPECT_EQ(d.Button(kNext).text, "&Weiter >");
  EXPECT_EQ(d.Button(kCancel).text, "Abbrechen");
  WizardDriver::Screenshot("page_language");
  page = Go(d, kNext);
  ASSERT_NE(page, nullptr);
  // Back returns to the choice as it was made; Next goes on in that language.
  page = Go(d, kBack);
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(Checked(page, 1022));
  EXPECT_FALSE(Checked(page, 1021));
  page = Go(d, kNext);
  ASSERT_NE(page, nullptr);
  page = Go(d, kNext);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(d.Read(page, kFolderEdit).text, folder_ + "deutsch");
  page = Go(d, kNext, 30000);  // the installation runs before the finish page
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(d.Press(kNext));
  EXPECT_EQ(d.WaitForExit(), 0u);
  EXPECT_EQ(ReadWholeText(folder_ + "deutsch\\liesmich.txt"), "lies mich");
  EXPECT_FALSE(PathExists(folder_ + "deutsch\\readme.txt"));
  EXPECT_FALSE(PathExists(folder_ + "english"));
}

}  // namespace
