#include <windows.h>

#include "core/install_state.h"
#include "core/page_sequence.h"
#include "formats/package_format.h"
#include "messages/text_table.h"
#include "wizard/frame.h"
#include "wizard/main_window.h"
#include "wizard/painting/background.h"
#include "wizard/window_geometry.h"
#include "wizard/wizard_settings.h"

namespace lading {
namespace {

constexpr DWORD kBackgroundStyle = WS_POPUP | WS_CLIPCHILDREN;
constexpr DWORD kBackgroundWithCaptionStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
constexpr DWORD kFramedStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

void PostCancel() {
  if (gState.buttonBar)
    PostMessageA(static_cast<HWND>(gState.buttonBar), WM_COMMAND, 2, 0);
  else
    gState.pageResult = kPageEnd;
}

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kInstanceQuery:
      // Another setup program asks who we are: answer with the hash of our own path, so that
      // a second start of the same file can bring this one forward instead of running twice.
      if (wParam == 1 && lParam == 2) return static_cast<LRESULT>(gState.instanceHash);
      break;
    case WM_PAINT:
      if (!FullScreenModeSet() || IsIconic(window)) break;
      PaintBackground(window);
      if (gState.wizardFrame)
        RedrawWindow(static_cast<HWND>(gState.wizardFrame), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
      return 0;
    case WM_ACTIVATEAPP:
      // The frame is another top-level window over a background: its caption follows the
      // activation of the program rather than of the frame alone.
      if (gState.wizardFrame) PostMessageA(static_cast<HWND>(gState.wizardFrame), WM_NCACTIVATE, wParam, 0);
      break;
    case WM_SYSCOMMAND:
      switch (wParam & 0xFFF0) {
        case SC_MAXIMIZE:
        case SC_RESTORE:
          if (gState.wizardFrame) ShowWindow(static_cast<HWND>(gState.wizardFrame), SW_SHOWNORMAL);
          break;
        case SC_CLOSE:
          PostCancel();
          return 0;
      }
      break;
    case WM_NCDESTROY:
      PostQuitMessage(0);
      break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

bool RegisterMainWindowClass(void* instance) {
  WNDCLASSA wc = {};
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = MainWindowProc;
  wc.hInstance = static_cast<HINSTANCE>(instance);
  wc.hIcon = LoadIconA(wc.hInstance, MAKEINTRESOURCEA(800));
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
  wc.lpszClassName = kMainWindowClass;
  return RegisterClassA(&wc) != 0;
}

bool CreateWizardWindows() {
  u32 flags = SettingsField(kSettingsFlagsAt);
  DWORD style;
  WindowPlace at;
  if (flags & FullScreenMode) {
    style = (flags & BackgroundCaption) ? kBackgroundWithCaptionStyle : kBackgroundStyle;
    if (flags & BackgroundMaximised) style |= WS_MAXIMIZE;
    at = WindowPlace{0, 0, gState.screenWidth, gState.screenHeight};
  } else {
    style = kFramedStyle;
    RECT outer = {0, 0, static_cast<LONG>(SettingsField(kSettingsFrameWidthAt)),
                  static_cast<LONG>(SettingsField(kSettingsFrameHeightAt))};
    AdjustWindowRectEx(&outer, style, FALSE, 0);
    at = CentreOnScreen(gState.screenWidth, gState.screenHeight, outer.right - outer.left,
                        outer.bottom - outer.top);
  }
  HWND main = CreateWindowExA(0, kMainWindowClass, GetText(7, 0), style, at.left, at.top, at.width,
                              at.height, nullptr, nullptr, static_cast<HINSTANCE>(gState.instance),
                              nullptr);
  if (!main) return false;
  gState.mainWindow = main;
  if (!CreateFrame(main)) {
    // Destroying the window posts WM_QUIT; nothing is shown, so it is taken off the queue.
    DestroyWindow(main);
    gState.mainWindow = nullptr;
    MSG quit;
    PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    return false;
  }
  ShowWindow(main, SW_SHOWNORMAL);
  UpdateWindow(main);
  return true;
}

}  // namespace lading
