// The finish page: the outcome of the installation, and on success the offers to run the
// product now or after the setup.
#include <windows.h>

#include "core/install_state.h"
#include "core/outcome.h"
#include "core/page_sequence.h"
#include "formats/package_format.h"
#include "install/finish/settle_outcome.h"
#include "install/integration/run_programs.h"
#include "messages/failure_report.h"
#include "messages/text_table.h"
#include "package/entry_fields.h"
#include "package/file_entry.h"
#include "package/package_fields.h"
#include "wizard/common_page.h"
#include "wizard/controls.h"
#include "wizard/frame.h"
#include "wizard/page_loop.h"
#include "wizard/pages/progress_finish_pages.h"
#include "wizard/run_wizard.h"

namespace lading {
namespace {

constexpr int kNextButton = 1, kCancelButton = 2;
constexpr int kReport = 1000, kSecondParagraph = 1001, kThirdParagraph = 1002,
              kFourthParagraph = 1003, kRunNowButton = 1014, kRunAfterSetupBox = 1015;
constexpr i32 kFinishSection = 6;
constexpr i32 kNoButtonParagraph = 3, kMovedBoxParagraph = 4, kRunNowCaption = 6,
              kRunAfterSetupCaption = 7;
constexpr u32 kRunNowButtonKind = 2;
constexpr i32 kFinishCaption = 4;  // text 8.4

// A rectangle of control `id` in the page's client coordinates.
bool ControlRect(HWND page, int id, RECT* rect) {
  HWND control = GetDlgItem(page, id);
  if (!control || !GetWindowRect(control, rect)) return false;
  POINT* corners = reinterpret_cast<POINT*>(rect);
  return ScreenToClient(page, &corners[0]) && ScreenToClient(page, &corners[1]);
}

void ShowControl(HWND page, int id, bool shown) {
  if (HWND control = GetDlgItem(page, id)) ShowWindow(control, shown ? SW_SHOW : SW_HIDE);
}

// The run-now button and the run-after-setup check box, each only with its flag and caption.
// A lone check box takes the button's place, and text 6.4 replaces the paragraphs that spoke
// of the button.
void OfferToRun(HWND page) {
  u16 flags = CurrentLanguageFlags();
  const char* runNow = GetText(kFinishSection, kRunNowCaption);
  bool buttonShown = (flags & OfferRunNow) && runNow[0];
  if (buttonShown) {
    SetDlgItemTextA(page, kRunNowButton, runNow);
    ShowControl(page, kRunNowButton, true);
  }
  const char* runAfter = GetText(kFinishSection, kRunAfterSetupCaption);
  if (gState.restartNeeded != 0 || !(flags & OfferRunAfterSetup) || !runAfter[0]) return;
  SetDlgItemTextA(page, kRunAfterSetupBox, runAfter);
  ShowControl(page, kRunAfterSetupBox, true);
  if (buttonShown || GetText(kFinishSection, kNoButtonParagraph)[0]) return;
  RECT button, box;
  if (ControlRect(page, kRunNowButton, &button) && ControlRect(page, kRunAfterSetupBox, &box))
    SetWindowPos(GetDlgItem(page, kRunAfterSetupBox), nullptr, box.left, button.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  SetControlText(page, kSecondParagraph, GetText(kFinishSection, kMovedBoxParagraph));
  SetControlText(page, kThirdParagraph, "");
}

// The report fills the space of the first three paragraphs.
void ShowFailure(HWND page) {
  RECT report, below;
  if (ControlRect(page, kReport, &report) && ControlRect(page, kThirdParagraph, &below))
    SetWindowPos(GetDlgItem(page, kReport), nullptr, 0, 0, below.right - report.left,
                 below.bottom - report.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  ShowControl(page, kSecondParagraph, false);
  ShowControl(page, kThirdParagraph, false);
  char buffer[kFailureReportSize];
  SetControlText(page, kReport, ComposeFailureReport(buffer));  // 7.15 after a cancellation
  gState.installAborted = true;
}

void StartPage(HWND page) {
  CreatePage(page);
  SettleOutcome();
  PageInit(page, kNextButtonBit | kCancelWithoutQuestion);
  // Next ends the wizard here: it says so when the package has a caption for it (text 8.4,
  // which no other page uses), instead of promising a next page that does not come.
  if (GetText(kButtonTextSection, kFinishCaption)[0]) SetButtonCaption(kNextButton, kFinishCaption);
  SetControlText(page, kFourthParagraph, "");
  ShowControl(page, kRunNowButton, false);
  CheckDlgButton(page, kRunAfterSetupBox, gState.launchApplication ? BST_CHECKED : BST_UNCHECKED);
  ShowControl(page, kRunAfterSetupBox, false);
  if (gState.outcomeCode == kOutcomeSuccess) {
    OfferToRun(page);
    RunAfterInstall(RunOnFinishPage, kRunAnyKind, kRunNormalMode);
  } else {
    ShowFailure(page);
  }
  SetFocus(GetDlgItem(static_cast<HWND>(gState.buttonBar), kNextButton));
}

}  // namespace

INT_PTR CALLBACK FinishPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    StartPage(page);
    return FALSE;  // the focus is set
  }
  if (message == WM_COMMAND) {
    switch (LOWORD(wParam)) {
      case kNextButton:
      case kCancelButton:
        gState.pageResult = kPageEnd;
        break;
      case kRunNowButton:
        RunAfterInstall(RunOnRequest, kRunNowButtonKind, kRunNormalMode);
        break;
      case kRunAfterSetupBox:
        gState.launchApplication = IsDlgButtonChecked(page, kRunAfterSetupBox) == BST_CHECKED;
        break;
      default:
        return CommonPageProc(page, message, wParam, lParam);
    }
    VetoCommand(page);
    return TRUE;
  }
  return CommonPageProc(page, message, wParam, lParam);
}

}  // namespace lading
