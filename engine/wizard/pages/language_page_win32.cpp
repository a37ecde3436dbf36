/*
 * The language page lists the language names on choice buttons with consecutive ids and checks the
 * current language. A choice switches the language and repeats the page's button setup.
 */
#include "core/install_state.h"
#include "formats/package_format.h"
#include "package/package.h"
#include "wizard/common_page.h"
#include "wizard/pages/page_procedures.h"
#include "wizard/run_wizard.h"

namespace lading {
namespace {

// Only kMaxLanguages choice buttons exist, so any languages beyond that number get no button and
// cannot be chosen here.
u32 ChoiceCount() { return gState.languageCount < kMaxLanguages ? gState.languageCount : kMaxLanguages; }

void OpenLanguagePage(HWND page) {
  CreatePage(page);
  PageInit(page, kAllButtons);
  for (u32 i = 0; i < ChoiceCount(); ++i) {
    const char* name = RecordText(gState.languageRecords[i], gState.languageRecordSizes[i],
                                  kLanguageNameOffsetAt);
    // A record without a readable name leaves that button's text as the dialog template had it.
    if (name) SetDlgItemTextA(page, kFirstLanguageChoiceId + i, name);
  }
  if (gState.currentLanguage >= 0)
    CheckDlgButton(page, kFirstLanguageChoiceId + gState.currentLanguage, BST_CHECKED);
  FocusButton(kNextButtonId);
}

}  // namespace

// A choice switches the language at once: the page's own texts and the buttons change while
// it is shown; the banner follows with the next page.
INT_PTR CALLBACK LanguagePageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    OpenLanguagePage(page);
    return FALSE;
  }
  i32 id = LOWORD(wParam);
  if (message == WM_COMMAND && id >= kFirstLanguageChoiceId &&
      id < kFirstLanguageChoiceId + static_cast<i32>(kMaxLanguages)) {
    for (u32 i = 0; i < ChoiceCount(); ++i) {
      // The first checked choice wins. PageInit runs again so the buttons take the newly selected
      // language's texts.
      if (IsDlgButtonChecked(page, kFirstLanguageChoiceId + i) != BST_CHECKED) continue;
      SelectLanguage(static_cast<i32>(i));
      PageInit(page, kAllButtons);
      break;
    }
  }
  return CommonPageProc(page, message, wParam, lParam);
}

}  // namespace lading
