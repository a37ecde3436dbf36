/*
 * The licence page starts with Decline checked, offers only Back and Cancel, and puts the focus on
 * Cancel. A click on Accept or Decline recomputes the button mask with or without Next.
 */
#include "core/install_state.h"
#include "formats/package_format.h"
#include "wizard/common_page.h"
#include "wizard/frame.h"
#include "wizard/page_loop.h"
#include "wizard/pages/page_procedures.h"
#include "wizard/run_wizard.h"

namespace lading {

// Next is offered only while the accept button is chosen; nothing else is checked.
INT_PTR CALLBACK LicencePageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    CreatePage(page);
    PageInit(page, kBackButtonBit | kCancelButtonBit);
    CheckDlgButton(page, kDeclineLicenceId, BST_CHECKED);
    FocusButton(kCancelButtonId);
    return FALSE;
  }
  if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
    i32 id = LOWORD(wParam);
    if (id == kAcceptLicenceId || id == kDeclineLicenceId) {
      // Only the Next bit changes, so Back and Cancel keep whatever the mask already had. The
      // click is consumed rather than passed on.
      u32 mask = gState.buttonMask & ~kNextButtonBit;
      SetButtons(id == kAcceptLicenceId ? mask | kNextButtonBit : mask);
      return HandledCommand(page);
    }
  }
  return CommonPageProc(page, message, wParam, lParam);
}

}  // namespace lading
