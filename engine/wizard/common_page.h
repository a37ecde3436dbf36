// The behaviour every page dialog shares: its brushes and colours, its controls from the
// page's layout, its place in the frame. A page's own procedure calls CreatePage and PageInit
// on WM_INITDIALOG and hands every message it does not handle to CommonPageProc.
#pragma once

#include <windows.h>

#include "platform/types.h"

namespace lading {

constexpr u32 kAllButtons = 0x7;  // Back, Next and Cancel

// Creation of a page dialog: its colours, its controls, its place below the banner and right
// of the side panel.
void CreatePage(HWND page);

// The procedure of a page without behaviour of its own: created with all three buttons,
// colour requests answered with the page's colours.
INT_PTR CALLBACK CommonPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);

// Gives the keyboard focus to button `id` of the button bar.
void FocusButton(i32 id);

// Answers a command the page handled itself: the button bar does nothing more with it.
INT_PTR HandledCommand(HWND page);

}  // namespace lading
