// Page texts with markup in a real wizard: what a rich edit control shows and how a click on
// one of its links opens the link's target; what a plain static control shows.
#include <gtest/gtest.h>

#include <richedit.h>

#include "e2e_package.h"
#include "file_test_support.h"
#include "rich_edit_probe.h"
#include "temp_folder.h"
#include "test_support.h"
#include "wizard_driver.h"
#include "wizard_look.h"

using namespace lading_test;

namespace {

constexpr int kNext = 1;
constexpr COLORREF kPageTextColour = 0x00604020;

// The first page's paragraphs: a static control and a formatted-text label, both with markup.
const char kStaticText[] = "<b>Static</b> <red>words</red> <link=x>here</link>";
const char kFormattedText[] =
    "Plain <b>bold</b> <red>red</red> <fontsize=20>big</font> "
    "<link=#InstallDir#\\record_arguments.exe>run it</link> <link=>%s</link> "
    "<link=#InstallDir#\\notes.ltx>notes</link> "
    "<i><link=#InstallDir#\\record_arguments.exe>unclosed";

// A kind of document of the test's own, ".ltx", opened by a recorder program.
const char kDocumentClass[] = "LadingTest.Document";
const char* const kDocumentKeys[] = {"LadingTest.Document\\shell\\open\\command",
                                     "LadingTest.Document\\shell\\open",
                                     "LadingTest.Document\\shell", kDocumentClass, ".ltx"};

class FormattedTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = MakeTempFolder("formatted");
    installed_ = folder_ + "installed";
    look_ = WizardLook();
    look_.pages[0]->textColour = kPageTextColour;
    look_.pages[0]->pageControls[1].kind = 15;  // formatted text, read-only label
    look_.pages[0]->pageControls[1].style |= ES_MULTILINE | ES_READONLY;
    shape_.folder = installed_;
    shape_.uninstaller = false;
    shape_.settings = &look_;
    shape_.pageSequence = {0, 4};
    shape_.sections = WizardTexts();
    // The links' targets: programs that record that they ran, and a document. One program is
    // named by its link's own words (an empty target), a path short enough to stay on one
    // line: Wine reports a click on a wrapped link with the range of the clicked line's part.
    CreateDirectoryA(installed_.c_str(), nullptr);
    recorder_ = installed_ + "\\record_arguments.exe";
    RemoveFolderTree(kShortFolder);
    CreateDirectoryA(kShortFolder, nullptr);
    namedByText_ = std::string(kShortFolder) + "\\named.exe";
    viewer_ = installed_ + "\\viewer.exe";
    for (const std::string& copy : {recorder_, namedByText_, viewer_})
      CopyFileA((ProgramFolder() + "record_arguments.exe").c_str(), copy.c_str(), FALSE);
    char text[1024];
    snprintf(text, sizeof text, kFormattedText, namedByText_.c_str());
    for (auto& section : shape_.sections)
      if (section.first == 0) section.second[2] = kStaticText, section.second[3] = text;
    WriteText(installed_ + "\\notes.ltx", "Notes.");
    RegSetValueA(HKEY_CLASSES_ROOT, ".ltx", REG_SZ, kDocumentClass, 0);
    std::string command = "\"" + viewer_ + "\" \"%1\"";
    RegSetValueA(HKEY_CLASSES_ROOT, kDocumentKeys[0], REG_SZ, command.c_str(), 0);
    plain_ = "Plain bold red big run it " + namedByText_ + " notes unclosed";
  }
  void TearDown() override {
    for (const char* key : kDocumentKeys) RegDeleteKeyA(HKEY_CLASSES_ROOT, key);
    RemoveFolderTree(folder_);
    RemoveFolderTree(kShortFolder);
  }
  static constexpr const char* kShortFolder = "C:\\lt_link";
  static constexpr const char* kDocumentClass = "LadingTest.Document";
  // Waits up to `ms` for the trace of a run of `program`: its command line, written.
  bool Ran(const std::string& program, DWORD ms) {
    for (DWORD waited = 0; waited <= ms; waited += 100) {
      if (!ReadWholeText(program + ".args").empty()) return true;
      Sleep(100);
    }
    return false;
  }

  int At(const char* words) { return static_cast<int>(plain_.find(words)); }

  std::string folder_, installed_, recorder_, namedByText_, viewer_, plain_;
  lading::writer::SetupSettings look_;
  TestPackage shape_;
};

TEST_F(FormattedTextTest, RunsAreFormattedAndOnlyAClosedLinkOpensItsTarget) {
  WizardDriver d;
  ASSERT_TRUE(d.Start(WriteSetupProgram(shape_, folder_)));
  ASSERT_TRUE(d.WaitForWizard());
  HWND page = d.PageDialog();
  HWND formatted = GetDlgItem(page, 1001);
  ASSERT_NE(formatted, nullptr);
  WizardDriver::Screenshot("wizard_formatted_text_markup");

  EXPECT_EQ(d.Read(page, 1000).text, "Static words here");  // a STATIC shows the words alone
  WizardDriver::Control label = d.Read(page, 1001);
  EXPECT_EQ(label.text, plain_);
  const int runIt = At("run it"), named = At(namedByText_.c_str()), unclosed = At("unclosed");
  EXPECT_TRUE(label.enabled) << "a label with links takes clicks";

  struct Case {
    const char* what;
    int start, end;
    DWORD mask, effects;  // the bits of `mask` that must be set as `effects` says
    LONG height;          // 0: not checked
    COLORREF colour;
  } cases[] = {
      {"plain: the page's text colour", 0, 5, CFM_BOLD | CFM_COLOR | CFM_LINK, 0, 0,
       kPageTextColour},
      {"bold", 6, 10, CFM_BOLD | CFM_ITALIC | CFM_COLOR, CFE_BOLD, 0, kPageTextColour},
      {"red", 11, 14, CFM_BOLD | CFM_COLOR, 0, 0, 0x0000FF},
      {"20 points", 15, 18, CFM_SIZE | CFM_BOLD, 0, 400, kPageTextColour},
      {"link", runIt, runIt + 6, CFM_LINK | CFM_ITALIC, CFE_LINK, 0, kPageTextColour},
      {"unclosed italic link to the end", unclosed, unclosed + 8, CFM_LINK | CFM_ITALIC,
       CFE_LINK | CFE_ITALIC, 0, kPageTextColour},
  };
  for (const Case& c : cases) {
    CharFormatSeen seen = ReadCharFormat(formatted, c.start, c.end);
    ASSERT_TRUE(seen.read) << c.what;
    EXPECT_EQ(seen.mask & c.mask, c.mask) << c.what << ": the range is uniform";
    EXPECT_EQ(seen.effects & c.mask & ~CFM_COLOR, c.effects) << c.what;
    EXPECT_EQ(seen.effects & CFE_AUTOCOLOR, 0u) << c.what;
    EXPECT_EQ(seen.colour, c.colour) << c.what;
    if (c.height) EXPECT_EQ(seen.height, c.height) << c.what;
  }

  // A selection in a label is taken away at once.
  SendMessageA(formatted, EM_SETSEL, 0, 5);
  LRESULT selection = SendMessageA(formatted, EM_GETSEL, 0, 0);
  EXPECT_EQ(LOWORD(selection), HIWORD(selection)) << "a caret, nothing selected";

  // The unclosed link has no target of its own: a click opens its words, not the program.
  ClickAt(formatted, CharacterPoint(formatted, unclosed + 2));
  EXPECT_FALSE(Ran(recorder_, 2000));
  ClickAt(formatted, CharacterPoint(formatted, runIt + 2));
  EXPECT_TRUE(Ran(recorder_, 10000)) << "the click opened #InstallDir#\\record_arguments.exe";
  ClickAt(formatted, CharacterPoint(formatted, named + 2));
  EXPECT_TRUE(Ran(namedByText_, 10000)) << "a link without a target opens its own words";
  // A document opens in the program registered for its kind.
  ClickAt(formatted, CharacterPoint(formatted, At("notes") + 2));
  ASSERT_TRUE(Ran(viewer_, 10000)) << "#InstallDir#\\notes.ltx was opened";
  EXPECT_NE(Lower(ReadWholeText(viewer_ + ".args")).find("notes.ltx"), std::string::npos)
      << ReadWholeText(viewer_ + ".args");
  EXPECT_EQ(d.PageDialog(), page);

  // A label without links is disabled: it takes no focus or clicks. While it paints itself it
  // is enabled for a moment (so that it is not drawn greyed): the state is read until it settles.
  ASSERT_TRUE(d.Press(kNext));
  page = d.WaitForPageChange(page);
  ASSERT_NE(page, nullptr);
  label = d.Read(page, 1001);
  for (int i = 0; i < 30 && label.enabled; ++i) Sleep(100), label = d.Read(page, 1001);
  EXPECT_EQ(label.text, "Second paragraph 4");
  EXPECT_FALSE(label.enabled);
  ASSERT_TRUE(d.Press(kNext));
  EXPECT_EQ(d.WaitForExit(), 0u);
}

}  // namespace
