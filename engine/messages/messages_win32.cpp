#include <windows.h>

#include "core/install_state.h"
#include "messages/messages.h"
#include "messages/progress_display.h"
#include "messages/text_table.h"

namespace lading {

i32 ShowMessageBox(const char* text, u32 style) {
  // The page behind the question names the file it is about, not one from a pump interval ago.
  ShowProgressOnPage();
  HWND owner = static_cast<HWND>(gState.wizardFrame ? gState.wizardFrame : gState.mainWindow);
  return MessageBoxA(owner, text, GetText(7, 0), style);
}

}  // namespace lading
