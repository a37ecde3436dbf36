#include <windows.h>
#include <richedit.h>

#include "core/install_state.h"
#include "formats/package_format.h"
#include "platform/memory.h"
#include "platform/text.h"
#include "wizard/control_layout.h"
#include "wizard/controls.h"
#include "wizard/plain_text.h"

namespace lading {
namespace {

// RichEdit draws a disabled control greyed; the wizard disables labels without links only to
// keep them out of the tab order, so they are painted as if enabled. Labels (ENM_SELCHANGE in
// their event mask) never take the focus, so no caret blinks in a paragraph.
LRESULT CALLBACK FormattedTextProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
  WNDPROC previous = reinterpret_cast<WNDPROC>(GetWindowLongA(control, GWL_USERDATA));
  if (!previous) return 0;
  if (message == WM_SETFOCUS &&
      (CallWindowProcA(previous, control, EM_GETEVENTMASK, 0, 0) & ENM_SELCHANGE))
    return 0;
  if ((message == WM_PAINT || message == WM_ERASEBKGND) && !IsWindowEnabled(control)) {
    EnableWindow(control, TRUE);
    LRESULT result = CallWindowProcA(previous, control, message, wParam, lParam);
    EnableWindow(control, FALSE);
    if (message == WM_PAINT) ValidateRect(control, nullptr);
    return result;
  }
  return CallWindowProcA(previous, control, message, wParam, lParam);
}

void PrepareFormattedText(HWND control, u32 options, u32 backgroundColour, u32 editColour) {
  LONG previous = SetWindowLongA(control, GWL_WNDPROC, reinterpret_cast<LONG>(FormattedTextProc));
  SetWindowLongA(control, GWL_USERDATA, previous);
  bool label = (options & kInteractiveTextOption) == 0;
  if (label)
    SendMessageA(control, EM_SETBKGNDCOLOR, 0,
                 backgroundColour == kNoColour ? GetSysColor(COLOR_BTNFACE) : backgroundColour);
  else if (editColour != kNoColour)
    SendMessageA(control, EM_SETBKGNDCOLOR, 0, editColour);
  DWORD mask = 0;
  if (gState.richEdit20) {
    SendMessageA(control, EM_AUTOURLDETECT, TRUE, 0);
    mask = SendMessageA(control, EM_GETEVENTMASK, 0, 0) | ENM_LINK;
  }
  if (label) mask |= ENM_SELCHANGE;
  SendMessageA(control, EM_SETEVENTMASK, 0, mask);
}

}  // namespace

void CreateControls(void* parent, u32 count, const u8* records, u32 backgroundColour,
                    u32 editColour) {
  if (!parent || !records) return;
  FrameSize frame = SettingsFrameSize();
  for (u32 i = 0; i < count; ++i) {
    const u8* record = records + i * kControlLayoutSize;
    u16 kind = ReadU16(record + kControlKindAt);
    const char* className = ControlClassName(kind, gState.richEdit20);
    if (!className) continue;
    ControlPlacement at = PlaceControl(record, frame);
    HWND control = CreateWindowExA(
        ReadU32(record + kControlExStyleAt), className, "",
        ReadU32(record + kControlStyleAt) | WS_CHILD, at.left, at.top, at.width, at.height,
        static_cast<HWND>(parent),
        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(ReadU16(record + kControlIdAt))),
        static_cast<HINSTANCE>(gState.instance), nullptr);
    if (!control) continue;
    if (gState.wizardFont) SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(gState.wizardFont), 0);
    if (kind == FormattedTextControl)
      PrepareFormattedText(control, ReadU32(record + kControlOptionsAt), backgroundColour,
                           editColour);
  }
}

void DestroyChildren(void* window) {
  if (!window) return;
  // Each DestroyWindow unlinks the child, so the first child is taken again until none is left.
  while (HWND child = GetWindow(static_cast<HWND>(window), GW_CHILD)) {
    if (!DestroyWindow(child)) break;  // a window of another thread cannot be destroyed here
  }
}

void SetFontOnChildren(void* window, void* font) {
  if (!window || !font) return;
  for (HWND child = GetWindow(static_cast<HWND>(window), GW_CHILD); child;
       child = GetWindow(child, GW_HWNDNEXT))
    SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

void SetControlText(void* dialog, i32 id, const char* text) {
  // A licence or information text runs to many kilobytes: its plain form gets a buffer of the
  // text's own size, so that nothing of it is cut.
  u32 capacity = TextLength(text) + 1;
  char* plain = static_cast<char*>(Allocate(capacity));
  if (!plain) return;
  StripMarkup(plain, capacity, text);
  SetDlgItemTextA(static_cast<HWND>(dialog), id, plain);
  Release(plain);
}

}  // namespace lading
