/*
 * The confirmation page shows the install folder in its second paragraph and gives Next caption 3
 * of the button texts. When write-protected files were found, Next first asks question 7.7 before
 * the common page procedure handles it.
 */
#include "core/install_state.h"
#include "core/paths.h"
#include "formats/package_format.h"
#include "messages/messages.h"
#include "messages/text_table.h"
#include "platform/text.h"
#include "wizard/common_page.h"
#include "wizard/controls.h"
#include "wizard/frame.h"
#include "wizard/pages/page_procedures.h"
#include "wizard/run_wizard.h"

namespace lading {

INT_PTR CALLBACK ConfirmationPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  constexpr i32 kFolderParagraph = 3, kInstallCaption = 3, kWriteProtectedQuestion = 7;
  if (message == WM_INITDIALOG) {
    CreatePage(page);
    PageInit(page, kAllButtons);
    char folder[kPathCapacity];
    // The copy loses its final backslash, so gState.installFolder keeps the trailing backslash it
    // is stored with.
    CopyText(folder, gState.installFolder, sizeof folder);
    RemoveBackslash(folder);
    char text[kMessageCapacity];
    FormatWithText(text, sizeof text, GetText(ConfirmationPage, kFolderParagraph), folder);
    SetControlText(page, kFirstParagraphId + 1, text);
    SetButtonCaption(kNextButtonId, kInstallCaption);
    FocusButton(kNextButtonId);
    // FALSE because the focus is already on Next.
    return FALSE;
  }
  // Files that the installation overwrites are write-protected: only a No keeps the page.
  if (message == WM_COMMAND && LOWORD(wParam) == kNextButtonId && gState.readOnlyFilesFound) {
    // An empty question text switches the check off, and Next then goes on as if no
    // write-protected file had been found.
    const char* question = GetText(kMessageSection, kWriteProtectedQuestion);
    if (question[0] && ShowMessage(question, kQuestionStyle) == kAnswerNo) return HandledCommand(page);
  }
  return CommonPageProc(page, message, wParam, lParam);
}

}  // namespace lading
