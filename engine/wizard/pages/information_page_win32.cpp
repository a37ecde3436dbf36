/*
 * The information page offers all buttons and may rename Next with its own text 3. Every message
 * other than WM_INITDIALOG goes straight to the common page procedure.
 */
#include "core/install_state.h"
#include "formats/package_format.h"
#include "messages/text_table.h"
#include "wizard/common_page.h"
#include "wizard/pages/page_procedures.h"
#include "wizard/run_wizard.h"

namespace lading {

INT_PTR CALLBACK InformationPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  constexpr i32 kNextCaptionText = 3;
  if (message != WM_INITDIALOG) return CommonPageProc(page, message, wParam, lParam);
  CreatePage(page);
  PageInit(page, kAllButtons);
  const char* caption = GetText(InformationPage, kNextCaptionText);
  // An empty text keeps the usual Next caption, and without a button bar there is nothing to
  // rename.
  if (caption[0] && gState.buttonBar)
    SetDlgItemTextA(static_cast<HWND>(gState.buttonBar), kNextButtonId, caption);
  FocusButton(kNextButtonId);
  return FALSE;
}

}  // namespace lading
