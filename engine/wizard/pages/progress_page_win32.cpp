// The progress page: it starts the installation, which then runs in steps from the page loop,
// and it lets the user abandon the installation while no system component has been touched.
#include <windows.h>
#include <commctrl.h>

#include "core/install_state.h"
#include "core/outcome.h"
#include "core/page_sequence.h"
#include "formats/package_format.h"
#include "install/checks/start_installation.h"
#include "install/finish/finish_installation.h"
#include "messages/messages.h"
#include "messages/progress_display.h"
#include "wizard/common_page.h"
#include "wizard/controls.h"
#include "wizard/frame.h"
#include "wizard/page_loop.h"
#include "wizard/pages/progress_finish_pages.h"
#include "wizard/run_wizard.h"

namespace lading {
namespace {

constexpr int kCancelButton = 2, kProgressBar = 1009;
constexpr i32 kCancelCaption = 5;  // text 8.5
constexpr i32 kStopQuestion = 13, kCancelledNotice = 15;

bool ForcedPageActive() { return gState.forcedPage != kNoForcedPage; }

void StartPage(HWND page) {
  CreatePage(page);
  PageInit(page, kCancelButtonBit);
  SendDlgItemMessageA(page, kProgressBar, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
  SetButtonCaption(kCancelButton, kCancelCaption);
  SetFocus(GetDlgItem(static_cast<HWND>(gState.buttonBar), kCancelButton));
  if (ForcedPageActive()) return;
  if (!StartInstallation()) {
    // The finish page follows and reports the outcome.
    gState.pageResult = kPageNext;
    return;
  }
  SetProgress(0);
  SetPageTextWriter(SetControlText);
  if (gState.downloadsNeeded) ShowDownloadTexts();
}

// Cancel while the installation may still be abandoned: the work files go, the files already
// in place stay, nothing is recorded for the uninstaller, and the finish page says that the
// setup was cancelled. The click may arrive while a file is being decompressed; the extraction
// notices the outcome when the pump returns and stops there.
void AskToAbandon() {
  if (!AskThenNotify(kStopQuestion, kCancelledNotice)) return;
  SetOutcome(kOutcomeCancelled, nullptr);
  gState.installAborted = true;
  AbortInstallation();
  if (GoToPage(kFinishPage) == kNoPage) gState.pageResult = kPageEnd;
}

}  // namespace

INT_PTR CALLBACK ProgressPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    StartPage(page);
    return FALSE;  // the focus is set
  }
  // Once a system component has been installed, stopping half-way would leave it broken: the
  // button bar's Cancel then only ends the wizard after its own question.
  if (message == WM_COMMAND && LOWORD(wParam) == kCancelButton && !ForcedPageActive() &&
      !gState.componentsStarted) {
    if (gState.copyStarted) AskToAbandon();
    VetoCommand(page);
    return TRUE;
  }
  return CommonPageProc(page, message, wParam, lParam);
}

}  // namespace lading
