/*
 * The welcome page sets itself up with all buttons and the focus on Next, and passes every other
 * message to the common page behaviour.
 */
#include "formats/package_format.h"
#include "wizard/common_page.h"
#include "wizard/pages/page_procedures.h"
#include "wizard/run_wizard.h"

namespace lading {

INT_PTR CALLBACK WelcomePageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_INITDIALOG) return CommonPageProc(page, message, wParam, lParam);
  CreatePage(page);
  PageInit(page, kAllButtons);
  FocusButton(kNextButtonId);
  return FALSE;
}

}  // namespace lading
