// The wizard of a real setup program, driven from outside as a person would drive it.
#include <gtest/gtest.h>

#include "e2e_package.h"
#include "formats/package_format.h"
#include "install_support.h"
#include "file_test_support.h"
#include "temp_folder.h"
#include "test_support.h"
#include "wizard_driver.h"
#include "wizard_look.h"

using namespace lading_test;

namespace {

constexpr int kBack = 1045, kNext = 1, kCancel = 2;
constexpr int kTitle = 1046, kSubtitle = 1047;

class WizardFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = MakeTempFolder("wizard");
    look_ = WizardLook();
    shape_.folder = folder_ + "installed";
    shape_.uninstaller = false;
    shape_.settings = &look_;
    shape_.pageSequence = {0, 3, 4};
    shape_.sections = WizardTexts();
  }
  std::string Setup(const std::string& name = "setup.exe") {
    return WriteSetupProgram(shape_, folder_, name);
  }
  // Starts `setup` and waits for its wizard.
  void StartWizard(WizardDriver* driver, const std::string& setup, const std::string& args = "") {
    ASSERT_TRUE(driver->Start(setup, args));
    ASSERT_TRUE(driver->WaitForWizard()) << "no wizard appeared";
  }
  std::string PageTitle(WizardDriver& d) { return d.Read(d.PageDialog(), 1000).text; }

  std::string folder_;
  lading::writer::SetupSettings look_;
  TestPackage shape_;
};

TEST_F(WizardFrameTest, TheFrameShowsItsPanelsAndBackAndNextWalkTheSequence) {
  WizardDriver d;
  StartWizard(&d, Setup());
  HWND page = d.PageDialog();
  WizardDriver::Screenshot("wizard_first_page");
  char caption[128] = "";
  GetWindowTextA(d.MainWindow(), caption, sizeof caption);
  EXPECT_STREQ(caption, "Wizard Test Setup");
  // The first page: side panel, no banner, paragraphs with their markup left out.
  EXPECT_EQ(PageTitle(d), "First paragraph 0");
  EXPECT_EQ(d.Read(page, 1001).text, "Second paragraph 0");
  EXPECT_FALSE(d.Read(page, 1002).exists);  // a record of an unknown kind is skipped
  EXPECT_EQ(d.Banner(), nullptr);
  EXPECT_EQ(d.Button(kBack).text, "< Back");
  EXPECT_EQ(d.Button(kNext).text, "Next >");
  EXPECT_EQ(d.Button(kCancel).text, "Cancel");
  EXPECT_FALSE(d.Button(kBack).enabled);
  EXPECT_TRUE(d.Button(kNext).enabled);
  EXPECT_TRUE(d.Button(kCancel).enabled);
  RECT r;
  GetClientRect(d.Frame(), &r);
  EXPECT_EQ(r.right, 500);
  EXPECT_EQ(r.bottom, 360);
  GetWindowRect(page, &r);
  EXPECT_EQ(r.right - r.left, 500 - 164);

  ASSERT_TRUE(d.Press(kNext));
  page = d.WaitForPageChange(page);
  ASSERT_NE(page, nullptr);
  WizardDriver::Screenshot("wizard_banner_page");
  EXPECT_EQ(PageTitle(d), "First paragraph 3");
  ASSERT_NE(d.Banner(), nullptr);
  EXPECT_EQ(d.Read(d.Banner(), kTitle).text, "Page 3");  // "<b>Page 3</b>" without markup
  EXPECT_EQ(d.Read(d.Banner(), kSubtitle).text, "Subtitle 3");
  GetWindowRect(page, &r);
  EXPECT_EQ(r.bottom - r.top, 360 - 46 - 58);
  EXPECT_TRUE(d.Button(kBack).enabled);

  ASSERT_TRUE(d.Press(kBack));
  page = d.WaitForPageChange(page);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(PageTitle(d), "First paragraph 0");
  EXPECT_FALSE(d.Button(kBack).enabled);
  EXPECT_FALSE(d.Press(kBack));  // disabled: it cannot be pressed

  for (const char* expected : {"First paragraph 3", "First paragraph 4"}) {
    ASSERT_TRUE(d.Press(kNext));
    page = d.WaitForPageChange(page);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(PageTitle(d), expected);
  }
  // Formatted text: a RichEdit control filling the page from its stored left and top.
  HWND formatted = GetDlgItem(page, 1001);
  ASSERT_NE(formatted, nullptr);
  char className[32] = "";
  GetClassNameA(formatted, className, sizeof className);
  EXPECT_STREQ(className, "RichEdit20A");
  EXPECT_EQ(d.Read(page, 1001).text, "Second paragraph 4");
  GetWindowRect(formatted, &r);
  EXPECT_EQ(r.right - r.left, 500 - 16);
  EXPECT_EQ(r.bottom - r.top, 360 - 46 - 10);
  WizardDriver::Screenshot("wizard_formatted_text_page");
  ASSERT_TRUE(d.Press(kNext));  // Next on the last page ends the wizard
  EXPECT_EQ(d.WaitForExit(), 0u);
}

TEST_F(WizardFrameTest, OverAFullScreenBackgroundTheFrameIsACentredPopUp) {
  look_.flags = lading::FullScreenMode;
  WizardDriver d;
  StartWizard(&d, Setup());
  WizardDriver::Screenshot("wizard_full_screen");
  RECT main, frame, client;
  GetWindowRect(d.MainWindow(), &main);
  EXPECT_EQ(main.left, 0);
  EXPECT_EQ(main.top, 0);
  EXPECT_EQ(main.right, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(main.bottom, GetSystemMetrics(SM_CYSCREEN));
  EXPECT_EQ(GetWindowLongA(d.Frame(), GWL_STYLE) & (WS_CHILD | WS_POPUP), WS_POPUP)
      << "an owned pop-up, not a child";
  EXPECT_EQ(GetWindow(d.Frame(), GW_OWNER), d.MainWindow());
  GetClientRect(d.Frame(), &client);
  EXPECT_EQ(client.right, 500);
  EXPECT_EQ(client.bottom, 360);
  GetWindowRect(d.Frame(), &frame);
  EXPECT_NEAR((frame.left + frame.right) / 2, main.right / 2, 1);
  EXPECT_NEAR((frame.top + frame.bottom) / 2, main.bottom / 2, 1);
  // The frame's own close box acts as Cancel too.
  PostMessageA(d.Frame(), WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_EQ(d.WaitForMessageBox(), "Do you want to cancel the setup?");
  ASSERT_TRUE(d.Answer(6));
  EXPECT_EQ(d.WaitForMessageBox(), "The setup was cancelled.");
  ASSERT_TRUE(d.Answer(1));
  EXPECT_EQ(d.WaitForExit(), 0u);
}

// A WM_CLOSE sent straight to the main window destroys it (the default handling); the WM_QUIT
// that follows ends the page loop and must still end the message loop after the wizard.
TEST_F(WizardFrameTest, AMainWindowDestroyedDuringAPageEndsTheProgram) {
  WizardDriver d;
  StartWizard(&d, Setup());
  PostMessageA(d.MainWindow(), WM_CLOSE, 0, 0);
  EXPECT_EQ(d.WaitForExit(10000), 0u);
}

TEST_F(WizardFrameTest, EnterAndEscapeActAsNextAndCancel) {
  WizardDriver d;
  StartWizard(&d, Setup());
  HWND page = d.PageDialog();
  PostMessageA(page, WM_KEYDOWN, VK_RETURN, 0);
  page = d.WaitForPageChange(page);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(PageTitle(d), "First paragraph 3");
  PostMessageA(page, WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_EQ(d.WaitForMessageBox(), "Do you want to cancel the setup?");
  ASSERT_TRUE(d.Answer(6));
  EXPECT_EQ(d.WaitForMessageBox(), "The setup was cancelled.");
  ASSERT_TRUE(d.Answer(1));
  EXPECT_EQ(d.WaitForExit(), 0u);
}

TEST_F(WizardFrameTest, CancelAsksNoKeepsThePageYesEndsTheWizard) {
  WizardDriver d;
  StartWizard(&d, Setup());
  HWND page = d.PageDialog();
  ASSERT_TRUE(d.Press(kCancel));
  EXPECT_EQ(d.WaitForMessageBox(), "Do you want to cancel the setup?");
  WizardDriver::Screenshot("wizard_cancel_question");
  ASSERT_TRUE(d.Answer(7));
  Sleep(300);
  EXPECT_EQ(d.PageDialog(), page);
  EXPECT_TRUE(d.Running());
  ASSERT_TRUE(d.Press(kCancel));
  EXPECT_EQ(d.WaitForMessageBox(), "Do you want to cancel the setup?");
  ASSERT_TRUE(d.Answer(6));
  EXPECT_EQ(d.WaitForMessageBox(), "The setup was cancelled.");
  ASSERT_TRUE(d.Answer(1));
  EXPECT_EQ(d.WaitForExit(), 0u);
}

TEST_F(WizardFrameTest, ClosingByTheSystemMenuActsAsCancel) {
  WizardDriver d;
  StartWizard(&d, Setup());
  PostMessageA(d.MainWindow(), WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_EQ(d.WaitForMessageBox(), "Do you want to cancel the setup?");
  ASSERT_TRUE(d.Answer(7));
  Sleep(300);
  EXPECT_NE(d.PageDialog(), nullptr);
  PostMessageA(d.MainWindow(), WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_EQ(d.WaitForMessageBox(), "Do you want to cancel the setup?");
  ASSERT_TRUE(d.Answer(6));
  EXPECT_EQ(d.WaitForMessageBox(), "The setup was cancelled.");
  ASSERT_TRUE(d.Answer(1));
  EXPECT_EQ(d.WaitForExit(), 0u);
}

TEST_F(WizardFrameTest, ASecondStartOfTheSameFileActivatesTheFirstAndEnds) {
  std::string setup = Setup();
  WizardDriver first;
  StartWizard(&first, setup);
  // The answer to the instance question comes from the first program's real main window.
  DWORD_PTR answer = 0;
  ASSERT_TRUE(SendMessageTimeoutA(first.MainWindow(), 0x8001, 1, 2, SMTO_ABORTIFHUNG, 5000, &answer));
  EXPECT_NE(answer, 0u);
  WizardDriver second;
  ASSERT_TRUE(second.Start(setup));
  EXPECT_EQ(second.WaitForExit(), 0u);
  EXPECT_NE(first.PageDialog(), nullptr);  // the first one still runs its wizard
  // Another setup file is another program: it runs its own wizard beside the first.
  WizardDriver other;
  StartWizard(&other, Setup("other.exe"));
  EXPECT_NE(other.MainWindow(), first.MainWindow());
  for (WizardDriver* d : {&first, &other}) {
    ASSERT_TRUE(d->Press(kCancel));
    d->WaitForMessageBox();
    d->Answer(6);
    d->WaitForMessageBox();
    d->Answer(1);
    EXPECT_EQ(d->WaitForExit(), 0u);
  }
}

TEST_F(WizardFrameTest, AnInstallationThatNeedsARestartAsksForItAfterTheWizard) {
  // The wizard installs before the finish page (no progress page, wizardFlags 0x20); the one
  // file is held open by another program, so it is replaced at the next start of Windows.
  shape_.pageSequence = {0, 6};
  shape_.wizardFlags = lading::InstallWithoutProgressPage;
  PackageFile busy;
  busy.name = "busy.txt";
  busy.content = "new";
  shape_.files = {busy};
  CreateDirectoryA(shape_.folder.c_str(), nullptr);
  std::string target = shape_.folder + "\\busy.txt";
  WriteText(target, "old");
  LockedFile held(target);
  ASSERT_TRUE(held.held());
  WizardDriver d;
  StartWizard(&d, Setup());
  HWND page = d.PageDialog();
  ASSERT_TRUE(d.Press(kNext));
  page = d.WaitForPageChange(page, 30000);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(PageTitle(d), "First paragraph 6");
  ASSERT_TRUE(d.Press(kNext));
  EXPECT_EQ(d.WaitForMessageBox(10000, 1000), "Restart Windows now to complete the setup?");
  WizardDriver::Screenshot("wizard_restart_question");
  ASSERT_TRUE(d.Answer(2));
  EXPECT_EQ(d.WaitForExit(), static_cast<DWORD>(-2));
  held.Release();
  EXPECT_EQ(lading_test::ReadWholeText(target), "old");
}

}  // namespace
