/*
 * Shows a modal dialog from a resource template over the wizard frame. On WM_INITDIALOG it applies
 * the wizard font, fills the caption, both answer buttons and the question area from the text
 * table, and RunRestartDialog maps every ending except the first button to kRestartLater.
 */
#include <windows.h>

#include "core/install_state.h"
#include "messages/text_table.h"
#include "wizard/controls.h"
#include "wizard/restart_dialog.h"

namespace lading {
namespace {

constexpr i32 kRestartDialogTemplate = 0x83;
constexpr i32 kQuestionArea = 1000;

INT_PTR CALLBACK RestartDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) {
    SetFontOnChildren(dialog, gState.wizardFont);
    SetWindowTextA(dialog, GetText(7, 0));
    SetDlgItemTextA(dialog, kRestartNow, GetText(8, 6));
    SetDlgItemTextA(dialog, kRestartLater, GetText(8, 2));
    SetControlText(dialog, kQuestionArea, GetText(6, 8));
    return TRUE;
  }
  // Only the two answer ids end the dialog; any other message returns FALSE and is left to the
  // default dialog handling.
  if (message == WM_COMMAND && (LOWORD(wParam) == kRestartNow || LOWORD(wParam) == kRestartLater)) {
    EndDialog(dialog, LOWORD(wParam));
    return TRUE;
  }
  return FALSE;
}

}  // namespace

i32 RunRestartDialog() {
  // A failed DialogBoxParamA returns 0 or -1, and that also reads as kRestartLater below.
  INT_PTR answer = DialogBoxParamA(static_cast<HINSTANCE>(gState.instance),
                                   MAKEINTRESOURCEA(kRestartDialogTemplate),
                                   static_cast<HWND>(gState.wizardFrame), RestartDialogProc, 0);
  // The title bar's close box ends the dialog as IDCANCEL (2): the restart is declined.
  return answer == kRestartNow ? kRestartNow : kRestartLater;
}

}  // namespace lading
