// The progress and finish pages of a real setup program, driven from outside as a person
// would: an installation through the progress page, Cancel during it, the offers of the finish
// page, its failure report and the exit codes that follow.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "e2e_package.h"
#include "file_test_support.h"
#include "formats/package_format.h"
#include "temp_folder.h"
#include "test_support.h"
#include "wizard_driver.h"
#include "wizard_look.h"

using namespace lading_test;

namespace {

constexpr int kBack = 1045, kNext = 1, kCancel = 2;
constexpr int kFileLabel = 1008, kProgressBar = 1009, kPercentLabel = 1010;
constexpr int kRunNow = 1014, kRunAfterSetup = 1015;
constexpr int kYes = 6, kNo = 7, kOk = 1;
constexpr DWORD kRestartPending = static_cast<DWORD>(-2);

const char kFinished[] = "Setup has finished";
const char kInstalling[] = "Installing the product";
const char kCancelled[] = "Setup did not complete.";

// The progress page: two paragraphs, the current file, the bar and the percentage. The finish
// page: four paragraphs, the run-now button and below it the run-after-setup check box.
lading::writer::SetupSettings ProgressFinishLook() {
  using lading::StaticTextControl;
  lading::writer::SetupSettings look = WizardLook();
  look.pages[5]->pageControls = {
      Control(StaticTextControl, 1000, SS_LEFT, 16, 12, 470, 40),
      Control(StaticTextControl, 1001, SS_LEFT, 16, 44, 470, 70),
      Control(StaticTextControl, kFileLabel, SS_LEFT | SS_NOPREFIX, 16, 84, 470, 100),
      Control(lading::ProgressBarControl, kProgressBar, 0, 16, 106, 420, 124),
      Control(StaticTextControl, kPercentLabel, SS_RIGHT, 424, 108, 470, 124)};
  look.pages[6]->pageControls = {
      Control(StaticTextControl, 1000, SS_LEFT, 16, 16, 320, 60),
      Control(StaticTextControl, 1001, SS_LEFT, 16, 66, 320, 100),
      Control(StaticTextControl, 1002, SS_LEFT, 16, 104, 320, 130),
      Control(StaticTextControl, 1003, SS_LEFT, 16, 134, 320, 150),
      Control(lading::PushButtonControl, kRunNow, WS_TABSTOP | BS_PUSHBUTTON, 16, 160, 200, 184),
      Control(lading::CheckBoxControl, kRunAfterSetup, WS_TABSTOP | BS_AUTOCHECKBOX, 24, 200, 320,
              218)};
  return look;
}

// Texts of sections 5, 6, 7 and 8 for these pages; the rest from the wizard tests' texts.
std::vector<std::pair<int, std::vector<std::string>>> ProgressFinishTexts() {
  auto sections = WizardTexts();
  for (auto& section : sections) {
    if (section.first == 5)
      section.second = {"Installing", "Please wait", kInstalling, "The files are copied."};
    if (section.first == 6)
      section.second = {"Finished",      "",
                        kFinished,       "The product is installed.",
                        "Click Finish.", "The setup failed.\n%s",
                        "Run now",       "Run the product after the setup",
                        "Restart Windows now?", ""};
    if (section.first == 7) {
      section.second[13] = "The installation is in progress. Do you want to stop it?";
      section.second[15] = kCancelled;
    }
    if (section.first == 8) {
      section.second[4] = "Finish";
      section.second[5] = "Stop";
    }
  }
  return sections;
}

RECT RectIn(HWND page, int id) {
  RECT r = {};
  GetWindowRect(GetDlgItem(page, id), &r);
  MapWindowPoints(nullptr, page, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

class WizardProgressFinishTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = MakeTempFolder("progress");
    look_ = ProgressFinishLook();
    shape_.folder = folder_ + "installed";
    shape_.uninstaller = false;
    shape_.settings = &look_;
    shape_.pageSequence = {0, 5, 6};
    shape_.sections = ProgressFinishTexts();
    shape_.files = {{"readme.txt", "Read me first.\r\n"},
                    {"bin\\tools\\deep\\app.dll", SeededContent(300000, 7)}};
  }
  std::string Installed(const std::string& name) { return folder_ + "installed\\" + name; }
  std::vector<std::string>& Section(int number) {
    for (auto& section : shape_.sections)
      if (section.first == number) return section.second;
    return shape_.sections.front().second;
  }

  // Starts `setup`, leaves the welcome page with Next and waits for the page whose first
  // paragraph is `firstParagraph`; that page, or null.
  HWND StartThenWaitFor(WizardDriver* d, const std::string& setup, const char* firstParagraph,
                        DWORD timeoutMs = 30000) {
    if (!d->Start(setup) || !d->WaitForWizard()) return nullptr;
    HWND welcome = d->PageDialog();
    if (!d->Press(kNext)) return nullptr;
    for (DWORD waited = 0; waited < timeoutMs; waited += 10) {
      HWND page = d->PageDialog();
      if (page && page != welcome && d->Read(page, 1000).text == firstParagraph) return page;
      Sleep(10);
    }
    return nullptr;
  }

  // The finish page of a failed installation: the report alone, in a first paragraph that
  // reaches to where the third ended.
  void ExpectReport(WizardDriver& d, HWND finish, const std::string& report) {
    EXPECT_EQ(d.Read(finish, 1000).text, report);
    EXPECT_TRUE(d.Read(finish, 1000).visible);
    EXPECT_FALSE(d.Read(finish, 1001).visible);
    EXPECT_FALSE(d.Read(finish, 1002).visible);
    RECT report_ = RectIn(finish, 1000), third = RectIn(finish, 1002);
    EXPECT_EQ(report_.left, 16);
    EXPECT_EQ(report_.top, 16);
    EXPECT_EQ(report_.right, third.right);
    EXPECT_EQ(report_.bottom, third.bottom);
    EXPECT_FALSE(d.Read(finish, kRunNow).visible);
    EXPECT_FALSE(d.Read(finish, kRunAfterSetup).visible);
  }

  std::string folder_;
  lading::writer::SetupSettings look_;
  TestPackage shape_;
};

TEST_F(WizardProgressFinishTest, InstallsThroughTheProgressPageAndFinishes) {
  WizardDriver d;
  HWND finish = StartThenWaitFor(&d, WriteSetupProgram(shape_, folder_), kFinished);
  ASSERT_NE(finish, nullptr) << "the finish page did not follow the progress page";
  WizardDriver::Screenshot("wizard_finish_page");
  EXPECT_EQ(d.Read(finish, 1001).text, "The product is installed.");
  EXPECT_TRUE(d.Read(finish, 1001).visible);
  EXPECT_EQ(d.Read(finish, 1002).text, "Click Finish.");
  EXPECT_EQ(d.Read(finish, 1003).text, "");  // emptied whatever the text says
  EXPECT_FALSE(d.Read(finish, kRunNow).visible);
  EXPECT_FALSE(d.Read(finish, kRunAfterSetup).visible);
  EXPECT_FALSE(d.Button(kBack).enabled);
  EXPECT_TRUE(d.Button(kNext).enabled);
  EXPECT_EQ(d.Button(kNext).text, "Finish");  // Next ends the wizard here, and says so
  EXPECT_FALSE(d.Button(kCancel).enabled);
  EXPECT_EQ(ReadWholeText(Installed("readme.txt")), "Read me first.\r\n");
  EXPECT_EQ(ReadWholeText(Installed("bin\\tools\\deep\\app.dll")), SeededContent(300000, 7));
  EXPECT_TRUE(WorkFilesIn(folder_).empty());
  ASSERT_TRUE(d.Press(kNext));
  EXPECT_EQ(d.WaitForExit(), 0u);
}

// Enough data for the installation to last while the driver presses Cancel: each file is a
// step of its own, and the click is handled between two of them or inside a decompression.
TEST_F(WizardProgressFinishTest, CancelAsksAndYesAbandonsTheInstallation) {
  struct Case {
    const char* description;
    int answer;
    DWORD exitCode;
  };
  const Case cases[] = {
      {"No: the installation goes on and completes", kNo, 0},
      {"Yes: abandoned, the finish page says so, the exit code is the outcome", kYes, 15},
  };
  shape_.files = {{"first.txt", "placed before the cancel"}};
  // Enough data that the installation is still running when Cancel is pressed, also on a busy
  // machine.
  for (int i = 0; i < 24; ++i)
    shape_.files.push_back({"Vendor\\Application\\Data\\part" + std::to_string(i) + ".bin",
                            SeededContent(2 << 20, 100 + i)});
  const std::string setup = WriteSetupProgram(shape_, folder_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.description);
    RemoveFolderTree(folder_ + "installed");
    WizardDriver d;
    HWND progress = StartThenWaitFor(&d, setup, kInstalling);
    ASSERT_NE(progress, nullptr);
    // Cancel once the first file is in place.
    for (int i = 0; i < 1000 && d.Read(progress, kPercentLabel).text == "0%"; ++i) Sleep(5);
    EXPECT_EQ(d.Button(kCancel).text, "Stop");
    EXPECT_FALSE(d.Button(kBack).enabled);
    EXPECT_FALSE(d.Button(kNext).enabled);
    ASSERT_TRUE(d.Press(kCancel));
    EXPECT_EQ(d.WaitForMessageBox(), "The installation is in progress. Do you want to stop it?");
    // While the question waits, the page shows how far the installation got.
    std::string percent = d.Read(progress, kPercentLabel).text;
    LRESULT position = SendMessageA(GetDlgItem(progress, kProgressBar), PBM_GETPOS, 0, 0);
    EXPECT_EQ(percent, std::to_string(position) + "%");
    EXPECT_GT(position, 0);
    std::string file = d.Read(progress, kFileLabel).text;
    EXPECT_NE(file.find("\\...\\"), std::string::npos) << file;
    EXPECT_EQ(file.substr(file.size() - 4), ".bin") << file;
    EXPECT_LE(file.size(), 40u) << file;
    if (c.answer == kYes) {
      // The question moved aside, so that the picture shows the page under it.
      HWND box = FindWindowA("#32770", "Wizard Test Setup");
      if (box) SetWindowPos(box, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      WizardDriver::Screenshot("wizard_progress_page");
    }
    ASSERT_TRUE(d.Answer(c.answer));
    if (c.answer == kYes) {
      EXPECT_EQ(d.WaitForMessageBox(), kCancelled);
      ASSERT_TRUE(d.Answer(kOk));
    }
    HWND finish = d.WaitForPageChange(progress, 60000);
    ASSERT_NE(finish, nullptr);
    if (c.answer == kYes) {
      ExpectReport(d, finish, kCancelled);
      WizardDriver::Screenshot("wizard_finish_cancelled");
      // Files already in place stay; the file being written and its work file do not.
      EXPECT_EQ(ReadWholeText(Installed("first.txt")), "placed before the cancel");
      EXPECT_FALSE(PathExists(Installed("Vendor\\Application\\Data\\part23.bin")));
    } else {
      EXPECT_EQ(d.Read(finish, 1000).text, kFinished);
      EXPECT_EQ(ReadWholeText(Installed("Vendor\\Application\\Data\\part23.bin")),
                SeededContent(2 << 20, 123));
    }
    EXPECT_TRUE(WorkFilesIn(folder_).empty());
    ASSERT_TRUE(d.Press(kNext));
    EXPECT_EQ(d.WaitForExit(), c.exitCode);
  }
}

// The finish page's offers after a successful installation, with the rule that a lone check box
// takes the place of the button and text 6.4 replaces the paragraph that spoke of it.
TEST_F(WizardProgressFinishTest, TheFinishPageOffersToRunTheProduct) {
  struct Case {
    const char* description;
    uint16_t languageFlags;
    const char* noButtonParagraph;  // 6.3
    const char* restartRequest;     // 6.9
    bool buttonShown, boxShown, boxMovedUp;
    const char* secondParagraph;
    DWORD exitCode;
  };
  const Case cases[] = {
      {"check box alone, 6.3 empty: moved up, 6.4 in 1001", lading::OfferRunAfterSetup, "", "",
       false, true, true, "Click Finish.", 0},
      {"check box alone with 6.3: stays", lading::OfferRunAfterSetup, "The product is installed.",
       "", false, true, false, "The product is installed.", 0},
      {"button and check box: both in their places",
       lading::OfferRunNow | lading::OfferRunAfterSetup, "", "", true, true, false, "", 0},
      {"a restart requested by 6.9: no check box, exit code -2 after the restart dialog",
       lading::OfferRunAfterSetup, "", "Windows must restart.", false, false, false, "",
       kRestartPending},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.description);
    RemoveFolderTree(folder_ + "installed");
    shape_.languageFlags = c.languageFlags;
    Section(6)[3] = c.noButtonParagraph;
    Section(6)[9] = c.restartRequest;
    WizardDriver d;
    HWND finish = StartThenWaitFor(&d, WriteSetupProgram(shape_, folder_), kFinished);
    ASSERT_NE(finish, nullptr);
    if (c.boxMovedUp) WizardDriver::Screenshot("wizard_finish_check_box");
    EXPECT_EQ(d.Read(finish, kRunNow).visible, c.buttonShown);
    EXPECT_EQ(d.Read(finish, kRunAfterSetup).visible, c.boxShown);
    if (c.buttonShown) EXPECT_EQ(d.Read(finish, kRunNow).text, "Run now");
    if (c.boxShown) {
      EXPECT_EQ(d.Read(finish, kRunAfterSetup).text, "Run the product after the setup");
      EXPECT_EQ(IsDlgButtonChecked(finish, kRunAfterSetup), BST_CHECKED);
      RECT box = RectIn(finish, kRunAfterSetup);
      EXPECT_EQ(box.left, 24);
      EXPECT_EQ(box.top, c.boxMovedUp ? 160 : 200);
      EXPECT_EQ(box.bottom - box.top, 18);
    }
    EXPECT_EQ(d.Read(finish, 1001).text, c.secondParagraph);
    EXPECT_EQ(d.Read(finish, 1002).text, c.boxMovedUp ? "" : "Click Finish.");
    EXPECT_EQ(d.Read(finish, 1003).text, "");
    ASSERT_TRUE(d.Press(kNext));
    if (c.exitCode == kRestartPending) {
      EXPECT_EQ(d.WaitForMessageBox(10000, 1000), "Restart Windows now?");
      ASSERT_TRUE(d.Answer(kCancel));  // not now
    }
    EXPECT_EQ(d.WaitForExit(), c.exitCode);
  }
}

// A stored file whose data fail their checksum, and the user declines to install it anyway:
// the finish page shows the report of outcome 21 naming the file, and the exit code is 21.
TEST_F(WizardProgressFinishTest, AFailedInstallationShowsTheReport) {
  shape_.files[1].wrongChecksum = true;
  WizardDriver d;
  ASSERT_TRUE(d.Start(WriteSetupProgram(shape_, folder_)));
  ASSERT_TRUE(d.WaitForWizard());
  HWND welcome = d.PageDialog();
  ASSERT_TRUE(d.Press(kNext));
  std::string question = d.WaitForMessageBox(30000);
  EXPECT_NE(question.find("Data error in the following file:"), std::string::npos) << question;
  ASSERT_TRUE(d.Answer(kNo));
  HWND finish = nullptr;
  for (int i = 0; i < 600 && !finish; ++i) {
    HWND page = d.PageDialog();
    if (page && page != welcome && !d.Read(page, 1001).visible) finish = page;
    Sleep(50);
  }
  ASSERT_NE(finish, nullptr) << "no report on the finish page";
  ExpectReport(d, finish,
               "The setup failed.\nCRC error - cannot install the following file:\n" +
                   Installed("bin\\tools\\deep\\app.dll"));
  WizardDriver::Screenshot("wizard_finish_failure");
  EXPECT_TRUE(WorkFilesIn(folder_).empty());
  ASSERT_TRUE(d.Press(kNext));
  EXPECT_EQ(d.WaitForExit(), 21u);
}

}  // namespace
