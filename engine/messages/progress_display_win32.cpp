#include <windows.h>
#include <commctrl.h>

#include "messages/progress_display.h"
#include "platform/text.h"

namespace lading {
namespace {

constexpr int kFileLabel = 1008, kProgressBar = 1009, kPercentLabel = 1010;

}  // namespace

void ShowPercentOnPage(void* page, u32 percent) {
  HWND dialog = static_cast<HWND>(page);
  char text[16];
  u32 length = FormatDecimal(text, static_cast<i32>(percent), sizeof text - 1);
  text[length] = '%';
  text[length + 1] = 0;
  SetDlgItemTextA(dialog, kPercentLabel, text);
  HWND bar = GetDlgItem(dialog, kProgressBar);
  if (bar) SendMessageA(bar, PBM_SETPOS, percent, 0);
}

// A path holds no markup ("<" cannot occur in a Windows file name), so the plain text is what
// the formatted-text renderer would show.
void ShowFileOnPage(void* page, const char* shortenedPath) {
  SetDlgItemTextA(static_cast<HWND>(page), kFileLabel, shortenedPath);
}

}  // namespace lading
