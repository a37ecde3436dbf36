// Drives a running setup program's wizard as a person would: finds its windows, reads what a
// control shows, presses buttons, answers message boxes, waits for the page to change.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace lading_test {

class WizardDriver {
 public:
  // Starts `setup` with `arguments`; false when the process cannot be started.
  bool Start(const std::string& setup, const std::string& arguments = "");
  // Takes over the running process whose program file is named `exeName` (e.g. the copy that
  // a setup program started from a CD-ROM runs as); false when none runs.
  bool Attach(const std::string& exeName);
  ~WizardDriver();

  // Waits for the main window alone (class "RavloClass").
  bool WaitForMainWindow(DWORD timeoutMs = 20000);
  // Waits until the main window, the frame, the button bar and a page are there.
  bool WaitForWizard(DWORD timeoutMs = 20000);
  HWND MainWindow() const { return main_; }
  HWND Frame() const { return frame_; }
  HWND ButtonBar() const { return bar_; }
  // The page dialog shown now (found again on every call), or null between pages.
  HWND PageDialog() const;
  // The banner (the panel with the title, control 1046) when it is shown, else null.
  HWND Banner() const;

  // Control `id` of `parent` (the button bar, the page, the banner): its text, whether it
  // exists, is visible and is enabled.
  struct Control {
    bool exists = false, visible = false, enabled = false;
    std::string text;
  };
  Control Read(HWND parent, int id) const;
  Control Button(int id) const { return Read(bar_, id); }

  // Presses button `id` of the button bar as a click would; false when it is missing or
  // disabled (a person cannot press it then).
  bool Press(int id);
  // Waits for a page dialog other than `previous`.
  HWND WaitForPageChange(HWND previous, DWORD timeoutMs = 10000) const;

  // Waits for a message box of the program (or another dialog of it whose text is in control
  // `textId`); returns that text, or "" on time-out. `Answer` presses its button `id` (6 Yes,
  // 7 No, 1 OK).
  std::string WaitForMessageBox(DWORD timeoutMs = 10000, int textId = 0xFFFF);
  bool Answer(int id);

  // Waits for the process to end; its exit code, or 0xDEAD on time-out (then it is ended).
  DWORD WaitForExit(DWORD timeoutMs = 20000);
  // The same, noting meanwhile the class of every top-level window of the process that is
  // visible or is one of the engine's own (main window, dialogs), even hidden.
  DWORD WaitForExitNotingWindows(std::vector<std::string>* seen, DWORD timeoutMs = 30000);
  bool Running() const { return WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT; }

  // Saves a picture of the X screen into the build folder as `name`.png.
  static void Screenshot(const std::string& name);

 private:
  PROCESS_INFORMATION process_ = {};
  HWND main_ = nullptr, frame_ = nullptr, bar_ = nullptr, box_ = nullptr;
};

}  // namespace lading_test
