// What every page dialog shares: its colours, its controls from the page's layout, its place
// inside the frame. A page procedure creates itself with CreatePage and passes every message
// it does not handle to CommonPageProc.
#pragma once

#include <windows.h>

namespace lading {

// Makes `page` the current page dialog: brushes of the layout's colours, the layout's controls,
// its place below the banner and right of the side panel.
void CreatePage(HWND page);

// The common page behaviour; on WM_INITDIALOG it creates the page and enables Back, Next and
// Cancel, so that it serves as the whole procedure of a page without work of its own.
INT_PTR CALLBACK CommonPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace lading
