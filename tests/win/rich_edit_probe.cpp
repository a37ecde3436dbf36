#include "rich_edit_probe.h"

#include <richedit.h>

namespace lading_test {
namespace {

LRESULT Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  DWORD_PTR result = 0;
  SendMessageTimeoutA(window, message, wParam, lParam, SMTO_ABORTIFHUNG, 5000, &result);
  return static_cast<LRESULT>(result);
}

}  // namespace

CharFormatSeen ReadCharFormat(HWND control, int start, int end) {
  CharFormatSeen seen;
  DWORD pid = 0;
  GetWindowThreadProcessId(control, &pid);
  HANDLE process =
      OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
  if (!process) return seen;
  // EM_GETCHARFORMAT writes through a pointer that Windows does not carry across processes:
  // the record must lie in the control's own process.
  void* remote = VirtualAllocEx(process, nullptr, sizeof(CHARFORMATA), MEM_COMMIT, PAGE_READWRITE);
  CHARFORMATA format = {};
  format.cbSize = sizeof format;
  if (remote && WriteProcessMemory(process, remote, &format, sizeof format, nullptr)) {
    // Selecting would reach the page as EN_SELCHANGE, which removes the selection at once.
    LRESULT mask = Send(control, EM_GETEVENTMASK, 0, 0);
    Send(control, EM_SETEVENTMASK, 0, mask & ~ENM_SELCHANGE);
    Send(control, EM_SETSEL, start, end);
    Send(control, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(remote));
    Send(control, EM_SETSEL, static_cast<WPARAM>(-1), 0);
    Send(control, EM_SETEVENTMASK, 0, mask);
    if (ReadProcessMemory(process, remote, &format, sizeof format, nullptr)) {
      seen.read = true;
      seen.mask = format.dwMask;
      seen.effects = format.dwEffects;
      seen.height = format.yHeight;
      seen.colour = format.crTextColor;
    }
  }
  if (remote) VirtualFreeEx(process, remote, 0, MEM_RELEASE);
  CloseHandle(process);
  return seen;
}

POINT CharacterPoint(HWND control, int index) {
  // RichEdit 2.0 answers in the edit control's form when wParam is the character index.
  LRESULT at = Send(control, EM_POSFROMCHAR, index, 0);
  return {static_cast<short>(LOWORD(at)) + 2, static_cast<short>(HIWORD(at)) + 4};
}

void ClickAt(HWND control, POINT at) {
  LPARAM where = MAKELPARAM(at.x, at.y);
  PostMessageA(control, WM_MOUSEMOVE, 0, where);
  PostMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, where);
  Sleep(100);
  PostMessageA(control, WM_LBUTTONUP, 0, where);
}

}  // namespace lading_test
