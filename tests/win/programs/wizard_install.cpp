// wizard_install [OPTIONS] SETUP: installs with the setup program's wizard as a person would,
// for the installation benchmark and the tests of whole setups. Presses Next on every page
// before the progress page, waits for the finish page and presses its Next. Prints
// "wizard_ms=N": the time from the press that opens the progress page until the finish page
// shows. Exit code: the setup's, or 900 for bad arguments, 901 when the wizard does not appear
// or does not reach the finish page.
//   --relaunched NAME    SETUP starts a copy of itself named NAME and ends: prints
//                        "original_exit=N" and drives the copy's wizard instead
//   --disc SEEN READY    answers the message boxes on the way to the finish page: Yes to a
//                        question; for the prompt for the next disc, writes its text to the file
//                        SEEN, waits until the file READY exists, then presses OK
//   --restart-later      answers the restart question after the finish page with "later"
//   --arguments TEXT     starts SETUP with TEXT as its command line (switches such as /I "x")
//   --folder PATH        types PATH into the folder page's field before pressing its Next
#include <windows.h>

#include <stdio.h>

#include <string>

#include "wizard_driver.h"

namespace {

constexpr int kNext = 1, kCancel = 2;
constexpr int kBadArguments = 900, kWizardFailed = 901;

// Told apart by their buttons, whatever their layouts hold: the progress page offers only
// Cancel, the finish page only Next.
bool IsProgressPage(lading_test::WizardDriver& d) {
  return !d.Button(kNext).enabled && d.Button(kCancel).enabled;
}
bool IsFinishPage(lading_test::WizardDriver& d) {
  return d.Button(kNext).enabled && !d.Button(kCancel).enabled;
}

constexpr int kRestartLater = 2, kRestartQuestionText = 1000, kFolderField = 1004;

// The folder page is the page with the folder field; what a person types replaces its text.
void TypeFolder(HWND page, const char* folder) {
  HWND field = GetDlgItem(page, kFolderField);
  DWORD_PTR ignored;
  if (field)
    SendMessageTimeoutA(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(folder), SMTO_ABORTIFHUNG,
                        5000, &ignored);
}

bool Exists(const char* path) { return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }

// A message box on the way to the finish page: its text goes to `seen`; OK is pressed once
// `ready` exists.
bool AnswerDiscPrompt(lading_test::WizardDriver& d, const char* seen, const char* ready) {
  std::string text = d.WaitForMessageBox(0);
  if (text.empty()) return true;
  // A question on the way (the folder is to be created) is answered Yes.
  if (d.Answer(IDYES)) return true;
  FILE* out = fopen(seen, "wb");
  if (!out) return false;
  fputs(text.c_str(), out);
  fclose(out);
  for (int waited = 0; !Exists(ready); waited += 100) {
    if (waited > 120000) return false;
    Sleep(100);
  }
  return d.Answer(IDOK);
}

int Fail(const char* why) {
  fprintf(stderr, "wizard_install: %s\n", why);
  return kWizardFailed;
}

}  // namespace

int main(int argc, char** argv) {
  const char* relaunched = nullptr;
  const char* discSeen = nullptr;
  const char* discReady = nullptr;
  bool restartLater = false;
  std::string arguments;
  const char* folder = nullptr;
  int at = 1;
  for (; at + 1 < argc; ++at) {
    std::string option = argv[at];
    if (option == "--relaunched") {
      relaunched = argv[++at];
    } else if (option == "--disc" && at + 2 < argc) {
      discSeen = argv[++at];
      discReady = argv[++at];
    } else if (option == "--restart-later") {
      restartLater = true;
    } else if (option == "--arguments" && at + 2 < argc) {
      arguments = argv[++at];
    } else if (option == "--folder" && at + 2 < argc) {
      folder = argv[++at];
    } else {
      return kBadArguments;
    }
  }
  if (at + 1 != argc) return kBadArguments;
  lading_test::WizardDriver original, copy;
  if (!original.Start(argv[at], arguments)) return Fail("the setup program cannot be started");
  if (relaunched) {
    printf("original_exit=%d\n", static_cast<int>(original.WaitForExit(60000)));
    fflush(stdout);
    if (!copy.Attach(relaunched)) return Fail("no copy runs");
  }
  lading_test::WizardDriver& d = relaunched ? copy : original;
  if (!d.WaitForWizard(60000)) return Fail("no wizard appeared");
  LARGE_INTEGER frequency, started = {}, finished;
  QueryPerformanceFrequency(&frequency);
  // Next on every page until the progress page shows; the last press is when it opened.
  HWND page = d.PageDialog();
  for (int pages = 0; !IsProgressPage(d) && !IsFinishPage(d); ++pages) {
    if (pages == 16) return Fail("no progress page");
    if (folder) TypeFolder(page, folder);
    QueryPerformanceCounter(&started);
    if (!d.Press(kNext)) return Fail("Next cannot be pressed");
    // The disc prompt may come before the progress page shows: the installation starts with
    // the press that leaves the page before it.
    HWND shown = nullptr;
    for (int waited = 0; !shown && waited < 60000; waited += 200) {
      shown = d.WaitForPageChange(page, 200);
      if (!shown && discSeen && !AnswerDiscPrompt(d, discSeen, discReady)) return Fail("no disc given");
    }
    if (!shown) return Fail("the page does not change");
    page = shown;
  }
  // The finish page sets its buttons as it is created. Polled every 20 ms: often enough for
  // runs of seconds, seldom enough that the polling (each look at a window is a call to
  // wineserver) does not slow the setup it measures.
  for (int waited = 0; !IsFinishPage(d); waited += 20) {
    if (waited > 600000) return Fail("no finish page");
    if (discSeen && !AnswerDiscPrompt(d, discSeen, discReady)) return Fail("no disc given");
    Sleep(20);
  }
  QueryPerformanceCounter(&finished);
  printf("wizard_ms=%.1f\n",
         1000.0 * static_cast<double>(finished.QuadPart - started.QuadPart) /
             static_cast<double>(frequency.QuadPart));
  fflush(stdout);
  d.Press(kNext);
  if (restartLater) {
    if (d.WaitForMessageBox(30000, kRestartQuestionText).empty()) return Fail("no restart question");
    d.Answer(kRestartLater);
  }
  return static_cast<int>(d.WaitForExit(60000));
}
