#include "wizard_driver.h"

#include <string.h>
#include <tlhelp32.h>

#include <algorithm>
#include <vector>

#include "test_support.h"

namespace lading_test {
namespace {

std::string ClassOf(HWND window) {
  char name[64] = "";
  GetClassNameA(window, name, sizeof name);
  return name;
}

DWORD ProcessOf(HWND window) {
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  return pid;
}

struct TopLevelSearch {
  DWORD pid;
  std::vector<HWND> found;
};

BOOL CALLBACK CollectTopLevel(HWND window, LPARAM context) {
  auto* s = reinterpret_cast<TopLevelSearch*>(context);
  if (ProcessOf(window) == s->pid) s->found.push_back(window);
  return TRUE;
}

std::vector<HWND> TopLevelWindows(DWORD pid) {
  TopLevelSearch s = {pid, {}};
  EnumWindows(CollectTopLevel, reinterpret_cast<LPARAM>(&s));
  return s.found;
}

std::vector<HWND> ChildDialogs(HWND parent) {
  std::vector<HWND> dialogs;
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    if (ClassOf(child) == "#32770") dialogs.push_back(child);
  return dialogs;
}

std::string TextOf(HWND window) {
  // WM_GETTEXT is carried across processes; GetWindowText is not for controls. The length
  // sizes the buffer: a licence page holds more than 64 KB.
  DWORD_PTR length = 0;
  SendMessageTimeoutA(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &length);
  std::string text(length + 1, '\0');
  DWORD_PTR copied = 0;
  SendMessageTimeoutA(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(&text[0]),
                      SMTO_ABORTIFHUNG, 2000, &copied);
  text.resize(std::min<size_t>(copied, length));
  return text;
}

bool Poll(DWORD timeoutMs, bool (*done)(void*), void* context) {
  for (DWORD waited = 0;; waited += 50) {
    if (done(context)) return true;
    if (waited >= timeoutMs) return false;
    Sleep(50);
  }
}

}  // namespace

bool WizardDriver::Start(const std::string& setup, const std::string& arguments) {
  return StartProcess("\"" + setup + "\"" + (arguments.empty() ? "" : " " + arguments), &process_);
}

bool WizardDriver::Attach(const std::string& exeName) {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return false;
  PROCESSENTRY32 entry = {};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32First(snapshot, &entry); more && !process_.hProcess;
       more = Process32Next(snapshot, &entry)) {
    if (lstrcmpiA(entry.szExeFile, exeName.c_str()) != 0) continue;
    process_.hProcess = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION | PROCESS_TERMINATE,
                                    FALSE, entry.th32ProcessID);
    process_.dwProcessId = entry.th32ProcessID;
  }
  CloseHandle(snapshot);
  return process_.hProcess != nullptr;
}

WizardDriver::~WizardDriver() {
  if (!process_.hProcess) return;
  if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(process_.hProcess, 0xDEAD);
  CloseHandle(process_.hProcess);
  if (process_.hThread) CloseHandle(process_.hThread);
}

bool WizardDriver::WaitForMainWindow(DWORD timeoutMs) {
  auto found = [](void* self) {
    auto* d = static_cast<WizardDriver*>(self);
    for (HWND w : TopLevelWindows(d->process_.dwProcessId))
      if (ClassOf(w) == "RavloClass") d->main_ = w;
    return d->main_ != nullptr;
  };
  return Poll(timeoutMs, found, this);
}

bool WizardDriver::WaitForWizard(DWORD timeoutMs) {
  auto found = [](void* self) {
    auto* d = static_cast<WizardDriver*>(self);
    d->main_ = d->frame_ = d->bar_ = nullptr;
    for (HWND w : TopLevelWindows(d->process_.dwProcessId))
      if (ClassOf(w) == "RavloClass") d->main_ = w;
    if (!d->main_) return false;
    // The frame is a child of the main window, or an owned pop-up over a full-screen one;
    // either way it is the dialog that holds the button bar (the panel with Next, id 1).
    std::vector<HWND> candidates = ChildDialogs(d->main_);
    for (HWND w : TopLevelWindows(d->process_.dwProcessId))
      if (ClassOf(w) == "#32770" && GetWindow(w, GW_OWNER) == d->main_) candidates.push_back(w);
    for (HWND frame : candidates)
      for (HWND panel : ChildDialogs(frame))
        if (GetDlgItem(panel, 1) && GetDlgItem(panel, 2)) d->frame_ = frame, d->bar_ = panel;
    return d->bar_ != nullptr && d->PageDialog() != nullptr;
  };
  return Poll(timeoutMs, found, this);
}

HWND WizardDriver::PageDialog() const {
  if (!frame_ || !bar_) return nullptr;
  RECT frameRect, barRect;
  GetClientRect(frame_, &frameRect);
  GetWindowRect(bar_, &barRect);
  POINT barTop = {barRect.left, barRect.top};
  ScreenToClient(frame_, &barTop);
  // The page fills the frame to its right edge and down to the button bar; the banner ends
  // above the page and the side panel left of it.
  for (HWND dialog : ChildDialogs(frame_)) {
    if (dialog == bar_ || !IsWindowVisible(dialog)) continue;
    RECT r;
    GetWindowRect(dialog, &r);
    POINT bottomRight = {r.right, r.bottom};
    ScreenToClient(frame_, &bottomRight);
    if (bottomRight.x == frameRect.right && bottomRight.y == barTop.y) return dialog;
  }
  return nullptr;
}

HWND WizardDriver::Banner() const {
  if (!frame_) return nullptr;
  for (HWND dialog : ChildDialogs(frame_))
    if (IsWindowVisible(dialog) && GetDlgItem(dialog, 1046)) return dialog;
  return nullptr;
}

WizardDriver::Control WizardDriver::Read(HWND parent, int id) const {
  Control c;
  HWND control = parent ? GetDlgItem(parent, id) : nullptr;
  if (!control) return c;
  c.exists = true;
  c.visible = IsWindowVisible(control) != 0;
  c.enabled = IsWindowEnabled(control) != 0;
  c.text = TextOf(control);
  return c;
}

bool WizardDriver::Press(int id) {
  HWND button = GetDlgItem(bar_, id);
  if (!button || !IsWindowEnabled(button) || !IsWindowVisible(button)) return false;
  // Posted: the press may open a message box, which would hold a sent message.
  PostMessageA(button, BM_CLICK, 0, 0);
  return true;
}

HWND WizardDriver::WaitForPageChange(HWND previous, DWORD timeoutMs) const {
  HWND page = nullptr;
  for (DWORD waited = 0; waited <= timeoutMs; waited += 50) {
    page = PageDialog();
    if (page && page != previous) return page;
    Sleep(50);
  }
  return nullptr;
}

std::string WizardDriver::WaitForMessageBox(DWORD timeoutMs, int textId) {
  box_ = nullptr;
  for (DWORD waited = 0; !box_ && waited <= timeoutMs; waited += 50) {
    for (HWND w : TopLevelWindows(process_.dwProcessId))
      // A message box shows its text in the static control with id 0xFFFF.
      if (ClassOf(w) == "#32770" && IsWindowVisible(w) && GetDlgItem(w, textId)) box_ = w;
    if (!box_) Sleep(50);
  }
  if (!box_) return "";
  Sleep(100);  // let the box finish initialising its controls
  return TextOf(GetDlgItem(box_, textId));
}

bool WizardDriver::Answer(int id) {
  if (!box_) return false;
  HWND button = GetDlgItem(box_, id);
  if (!button) return false;
  PostMessageA(button, BM_CLICK, 0, 0);
  // Until the box has gone, it would be found again as the next one.
  for (DWORD waited = 0; IsWindow(box_) && IsWindowVisible(box_) && waited < 5000; waited += 20)
    Sleep(20);
  box_ = nullptr;
  return true;
}

DWORD WizardDriver::WaitForExit(DWORD timeoutMs) {
  if (WaitForSingleObject(process_.hProcess, timeoutMs) != WAIT_OBJECT_0) {
    TerminateProcess(process_.hProcess, 0xDEAD);
    WaitForSingleObject(process_.hProcess, 5000);
    return 0xDEAD;
  }
  DWORD code = 0xDEAD;
  GetExitCodeProcess(process_.hProcess, &code);
  return code;
}

DWORD WizardDriver::WaitForExitNotingWindows(std::vector<std::string>* seen, DWORD timeoutMs) {
  for (DWORD waited = 0; waited < timeoutMs && Running(); waited += 5) {
    for (HWND w : TopLevelWindows(process_.dwProcessId)) {
      std::string name = ClassOf(w);
      // Windows of Wine's own making (the input method's) are hidden and never the setup's.
      if (!IsWindowVisible(w) && name != "RavloClass" && name != "#32770") continue;
      bool known = false;
      for (const std::string& s : *seen) known = known || s == name;
      if (!known) seen->push_back(name);
    }
    Sleep(5);
  }
  return WaitForExit(0);
}

void WizardDriver::Screenshot(const std::string& name) {
  Sleep(1000);  // what a person sees: the program has painted what it just changed
  // Wine starts Linux programs named by their Unix path; the picture goes beside the tests.
  char folder[MAX_PATH];
  GetModuleFileNameA(nullptr, folder, MAX_PATH);
  char* slash = strrchr(folder, '\\');
  if (slash) *slash = 0;
  char unixFolder[MAX_PATH] = "";
  typedef char*(CDECL * ToUnix)(LPCWSTR);
  auto toUnix = reinterpret_cast<ToUnix>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
  if (!toUnix) return;
  WCHAR wide[MAX_PATH];
  MultiByteToWideChar(CP_ACP, 0, folder, -1, wide, MAX_PATH);
  char* unixPath = toUnix(wide);
  if (!unixPath) return;
  lstrcpynA(unixFolder, unixPath, MAX_PATH);
  HeapFree(GetProcessHeap(), 0, unixPath);
  // Wine reports a Linux program as ended as soon as it has started it: the picture is
  // complete only when its file has appeared (seen through drive Z:, the Linux root) and has
  // stopped growing, and the wizard must not change before then.
  std::string picture = "Z:" + std::string(unixFolder) + "/" + name + ".png";
  for (char& c : picture)
    if (c == '/') c = '\\';
  DeleteFileA(picture.c_str());
  RunAndWait("/usr/bin/import -window root " + std::string(unixFolder) + "/" + name + ".png", 20000);
  DWORD size = 0;
  for (DWORD waited = 0; waited < 20000; waited += 100) {
    Sleep(100);
    WIN32_FILE_ATTRIBUTE_DATA data;
    DWORD now = GetFileAttributesExA(picture.c_str(), GetFileExInfoStandard, &data) ? data.nFileSizeLow : 0;
    if (now != 0 && now == size) break;
    size = now;
  }
}

}  // namespace lading_test
