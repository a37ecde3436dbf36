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

// The point a little inside character `index` of `control`, in its client coordinates
// (EM_POSFROMCHAR).
POINT CharacterPoint(HWND control, int index);

// Presses and releases the left mouse button at `at` (client coordinates) of `control`: the
// button messages go to the control itself. Input through SendInput reached the control
// only now and then under Wine once a program started by an earlier click had run.
void ClickAt(HWND control, POINT at);

}  // namespace lading_test
