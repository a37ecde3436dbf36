// wizard_install SETUP: installs with the setup program's wizard as a person would, for the
// installation benchmark. Presses Next on every page before the progress page, waits for the
// finish page and presses its Next. Prints "wizard_ms=N": the time from the press that
// opens the progress page until the finish page shows. Exit code: the setup's, or 900 for bad
// arguments, 901 when the wizard does not appear or does not reach the finish page.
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

int Fail(const char* why) {
  fprintf(stderr, "wizard_install: %s\n", why);
  return kWizardFailed;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return kBadArguments;
  lading_test::WizardDriver d;
  if (!d.Start(argv[1])) return Fail("the setup program cannot be started");
  if (!d.WaitForWizard(60000)) return Fail("no wizard appeared");
  LARGE_INTEGER frequency, started = {}, finished;
  QueryPerformanceFrequency(&frequency);
  // Next on every page until the progress page shows; the last press is when it opened.
  HWND page = d.PageDialog();
  for (int pages = 0; !IsProgressPage(d) && !IsFinishPage(d); ++pages) {
    if (pages == 16) return Fail("no progress page");
    QueryPerformanceCounter(&started);
    if (!d.Press(kNext)) return Fail("Next cannot be pressed");
    HWND shown = d.WaitForPageChange(page, 60000);
    if (!shown) return Fail("the page does not change");
    page = shown;
  }
  // The finish page sets its buttons as it is created. Polled every 20 ms: often enough for
  // runs of seconds, seldom enough that the polling (each look at a window is a call to
  // wineserver) does not slow the setup it measures.
  for (int waited = 0; !IsFinishPage(d); waited += 20) {
    if (waited > 600000) return Fail("no finish page");
    Sleep(20);
  }
  QueryPerformanceCounter(&finished);
  printf("wizard_ms=%.1f\n",
         1000.0 * static_cast<double>(finished.QuadPart - started.QuadPart) /
             static_cast<double>(frequency.QuadPart));
  fflush(stdout);
  d.Press(kNext);
  return static_cast<int>(d.WaitForExit(60000));
}
