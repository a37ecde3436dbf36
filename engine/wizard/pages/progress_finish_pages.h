// The dialog procedures of the progress page (PageId 5), which runs the installation, and of
// the finish page (PageId 6), which reports how it ended.
#pragma once

#include <windows.h>

namespace lading {

INT_PTR CALLBACK ProgressPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK FinishPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace lading
