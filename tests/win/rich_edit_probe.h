// Looking at a rich edit control of another process from outside: the character format of a
// range of its text, where a character is drawn, and a real mouse click on it.
#pragma once

#include <windows.h>

namespace lading_test {

// What EM_GETCHARFORMAT reports for the characters [start, end) of `control`; `read` is false
// when the control's process could not be reached.
struct CharFormatSeen {
  bool read = false;
  DWORD mask = 0, effects = 0;
  LONG height = 0;
  COLORREF colour = 0;
};
CharFormatSeen ReadCharFormat(HWND control, int start, int end);

// The screen point a little inside character `index` of `control` (EM_POSFROMCHAR).
POINT CharacterOnScreen(HWND control, int index);

// Moves the mouse pointer to `at` and presses and releases the left button there (SendInput),
// once `control` is the window at that point (a window that a program started by an earlier
// click put on top of it may take a moment to go). False when it never is.
bool ClickAt(HWND control, POINT at);

}  // namespace lading_test
