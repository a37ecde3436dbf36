#include <windows.h>

#include "core/install_state.h"
#include "messages/pump.h"

namespace lading {
namespace {

constexpr i32 kPageEnd = 2;

// Keyboard navigation (Tab, Enter, Escape) inside the wizard's modeless dialogs only works
// when their messages pass through IsDialogMessage before the usual dispatch.
bool OfferToDialogs(MSG* message) {
  void* const dialogs[] = {gState.wizardFrame};
  for (void* dialog : dialogs)
    if (dialog && IsDialogMessageA(static_cast<HWND>(dialog), message)) return true;
  return false;
}

}  // namespace

void PumpMessages(bool block) {
  MSG message;
  if (!block && !PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE)) return;
  for (;;) {
    BOOL got = GetMessageA(&message, nullptr, 0, 0);
    if (got == -1) return;
    if (got == 0) {
      gState.pageResult = kPageEnd;  // WM_QUIT: the main window is gone
    } else if (!OfferToDialogs(&message)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
    if (!PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE)) return;
  }
}

}  // namespace lading
