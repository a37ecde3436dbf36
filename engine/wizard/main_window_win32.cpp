#include <windows.h>

#include "core/install_state.h"
#include "wizard/main_window.h"

namespace lading {
namespace {

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kInstanceQuery:
      // Another setup program asks who we are: answer with the hash of our own path, so that
      // a second start of the same file can bring this one forward instead of running twice.
      if (wParam == 1 && lParam == 2) return static_cast<LRESULT>(gState.instanceHash);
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

}  // namespace lading
