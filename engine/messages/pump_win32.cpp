#include <windows.h>

#include "core/install_state.h"
#include "core/page_sequence.h"
#include "messages/progress_display.h"
#include "messages/pump.h"

namespace lading {
namespace {

// Keyboard navigation (Tab, Enter, Escape) inside the wizard's modeless dialogs only works
// when their messages pass through IsDialogMessage before the usual dispatch.
bool OfferToDialogs(MSG* message) {
  void* const dialogs[] = {gState.wizardFrame, gState.pageDialog, gState.buttonBar,
                           gState.bannerPanel, gState.sidePanel};
  for (void* dialog : dialogs)
    if (dialog && IsDialogMessageA(static_cast<HWND>(dialog), message)) return true;
  return false;
}

// Long work asks for messages every 4096 bytes it reads. Under Wine each look at the queue of a
// thread with windows is a call into wineserver and a poll of the X connection, which costs
// more than the bytes it interrupts; the queue is looked at once per interval instead, which
// still answers a click or a repaint well within what a person notices.
constexpr DWORD kPumpIntervalMs = 15;

bool PumpIntervalPassed() {
  DWORD now = GetTickCount();
  if (gState.lastPumpTick != 0 && now - gState.lastPumpTick < kPumpIntervalMs) return false;
  gState.lastPumpTick = now ? now : 1;
  return true;
}

}  // namespace

void PumpMessages(bool block) {
  MSG message;
  if (!block && !PumpIntervalPassed()) return;
  ShowProgressOnPage();
  if (!block && !PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE)) return;
  for (;;) {
    BOOL got = GetMessageA(&message, nullptr, 0, 0);
    if (got == -1) return;
    if (got == 0) {
      // WM_QUIT: the main window is gone. It is posted again for the message loop that waits
      // for it after the wizard; taken and dropped here, that loop would wait for ever.
      gState.pageResult = kPageEnd;
      PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    if (!OfferToDialogs(&message)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
    if (!PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE)) return;
  }
}

}  // namespace lading
