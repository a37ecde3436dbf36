// dialog_answerer PID|* BUTTON OUTPUT [TIMEOUT_MS]: waits for a message box (dialog class
// #32770) of process PID (or of any process with "*"), writes its caption and text to OUTPUT
// as two lines, then presses the button with control id BUTTON (1 OK, 2 Cancel, 6 Yes, 7 No).
// Exit code 0 when a box was answered, 1 on time-out, 2 on bad arguments.
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace {

struct Search {
  DWORD pid;
  bool anyProcess;
  HWND found;
};

BOOL CALLBACK Inspect(HWND window, LPARAM context) {
  Search* s = reinterpret_cast<Search*>(context);
  char cls[32];
  if (!IsWindowVisible(window) || !GetClassNameA(window, cls, sizeof cls) || strcmp(cls, "#32770"))
    return TRUE;
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  if (!s->anyProcess && pid != s->pid) return TRUE;
  s->found = window;
  return FALSE;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return 2;
  Search search = {0, strcmp(argv[1], "*") == 0, nullptr};
  if (!search.anyProcess) search.pid = static_cast<DWORD>(strtoul(argv[1], nullptr, 10));
  int button = atoi(argv[2]);
  DWORD timeout = argc > 4 ? static_cast<DWORD>(atoi(argv[4])) : 30000;
  for (DWORD waited = 0; !search.found && waited < timeout; waited += 100) {
    EnumWindows(Inspect, reinterpret_cast<LPARAM>(&search));
    if (!search.found) Sleep(100);
  }
  if (!search.found) return 1;
  Sleep(200);  // let the box finish initialising its controls
  char caption[512] = "", text[2048] = "";
  GetWindowTextA(search.found, caption, sizeof caption);
  // A message box shows its text in the static control with id 0xFFFF.
  GetDlgItemTextA(search.found, 0xFFFF, text, sizeof text);
  FILE* out = fopen(argv[3], "wb");
  if (out) {
    fprintf(out, "%s\n%s\n", caption, text);
    fclose(out);
  }
  HWND control = GetDlgItem(search.found, button);
  if (control) {
    SendMessageA(control, BM_CLICK, 0, 0);
  } else {
    PostMessageA(search.found, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
  }
  return 0;
}
