// The main flow: one pass from start-up to the exit code.
#include <windows.h>

#include "formats/package_format.h"
#include "install/extraction/destination_path.h"
#include "install/extraction/install_silently.h"
#include "install/finish/settle_outcome.h"
#include "install/integration/run_programs.h"
#include "install/replacement/replace_at_restart.h"
#include "messages/setup_log.h"
#include "package/package.h"
#include "package/package_fields.h"
#include "startup/command_line.h"
#include "startup/continuation.h"
#include "startup/exit_code.h"
#include "startup/unattended_run.h"
#include "core/install_state.h"
#include "startup/lifecycle.h"
#include "startup/relaunch_copy.h"
#include "startup/run_setup.h"
#include "platform/text.h"
#include "wizard/controls_library.h"
#include "wizard/main_window.h"
#include "wizard/restart_dialog.h"
#include "wizard/run_wizard.h"
#include "platform/process.h"
#include "platform/registry.h"

namespace lading {
namespace {

constexpr u32 kRestartAccepted = 16;

u8 SettingsField8(u32 at) { return at < gState.settingsSize ? gState.settings[at] : 0; }

// The /A check: the settings name a registry key that an installed product leaves behind.
// Its root is stored as a predefined key handle value (0x80000002 for HKEY_LOCAL_MACHINE).
bool ProductAlreadyInstalled() {
  RegistryRoot root;
  u32 rootValue = RecordNumber(gState.settings, gState.settingsSize, kSettingsInstalledKeyRootAt);
  if (!RegistryRootFromHandleValue(rootValue, &root)) return false;
  const char* key = SettingsText(kSettingsInstalledKeyOffsetAt);
  if (!key) return false;
  RegistryKey opened = OpenRegistryKeyToRead(root, key);
  if (!opened) return false;
  CloseRegistryKey(&opened);
  return true;
}

// True when the program file lies on a floppy disk or CD-ROM, where it must not keep
// running: discs may have to be changed and the file cannot be deleted there.
bool RunsFromRemovableDrive() {
  char root[kPathCapacity];
  GetModuleFileNameA(nullptr, root, kPathCapacity);
  root[kPathCapacity - 1] = 0;
  if (root[0] == '\\' && root[1] == '\\') return false;
  if (root[0] && root[1] == ':') root[3 <= lstrlenA(root) ? 3 : lstrlenA(root)] = 0;
  UINT type = GetDriveTypeA(root);
  return type == DRIVE_REMOVABLE || type == DRIVE_CDROM;
}

// The screen saver that the installation put in place becomes the current one. rundll32 lives
// in the system folder on the NT family and in the Windows folder on the 9x family; it is
// named by its full path so that no program of the setup's own folder runs instead.
void StartScreenSaverInstallation() {
  if (gState.singlePagePackage || gState.outcomeCode != 0 || !gState.screenSaverEntry) return;
  GetDestinationPath(gState.screenSaverEntry);
  char line[3 * kPathCapacity];
  UINT length = gState.ntFamily ? GetSystemDirectoryA(line, kPathCapacity)
                                : GetWindowsDirectoryA(line, kPathCapacity);
  if (length == 0 || length >= kPathCapacity) return;
  AppendText(line, "\\rundll32.exe desk.cpl,InstallScreenSaver ", sizeof(line));
  if (!AppendText(line, gState.workPath, sizeof(line))) return;
  WinExec(line, SW_SHOWNORMAL);
}

// After the wizard: the restart question, the end of the windows, the programs to run. An
// unattended run has no finish page to settle the outcome, installs no screen saver (its
// dialog would want a person) and never restarts Windows: the exit code says a restart is due.
void FinishWizard() {
  bool attended = gState.unattendedMode == kInteractive;
  if (attended)
    StartScreenSaverInstallation();
  else
    SettleOutcome();
  HWND main = static_cast<HWND>(gState.mainWindow);
  ShowWindow(main, SW_HIDE);
  if (gState.restartNeeded != 0 && gState.outcomeCode == 0) {
    if (!gState.singlePagePackage && !gState.installAborted) PrepareContinuation();
    if (attended && RunRestartDialog() == kRestartNow && !gState.singlePagePackage)
      gState.restartNeeded = static_cast<i32>(kRestartAccepted);
  }
  DestroyWindow(main);
  // Without a main window (a quiet run) nothing would post the WM_QUIT that ends the loop.
  if (main && gState.restartNeeded != static_cast<i32>(kRestartAccepted)) {
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
  }
  gState.mainWindow = nullptr;
  gState.wizardFrame = nullptr;
  if (!gState.singlePagePackage && gState.restartNeeded == 0 && !gState.installAborted &&
      gState.outcomeCode == 0) {
    RunAfterInstall(RunAtSetupEnd, kRunAnyKind, kRunNormalMode);
    if (gState.launchApplication) RunAfterInstall(RunOnRequest, kRunProgramsOnlyKind, kRunNormalMode);
  }
}

bool RunWizardWindows() {
  if (gState.unattendedMode == kQuiet) {
    if (!gState.singlePagePackage) InstallSilently();
    FinishWizard();
    return true;
  }
  if (!(SettingsField8(kSettingsFrameFlagsAt) & KeepControlStyles)) LimitVisualStyles();
  if (!CreateWizardWindows()) return false;
  RunWizard();
  FinishWizard();
  return true;
}

bool LoadPackageOnce(bool* loaded) {
  if (*loaded) return true;
  *loaded = LoadPackage();
  return *loaded;
}

}  // namespace

i32 RunSetup(void* instance, const char* commandLine, i32 showCommand) {
  ResetInstallState(&gState);
  if (!Initialise(instance)) {
    // Read for /E alone: the other instance has been brought to the front.
    ParseCommandLine(&gState, commandLine);
    return SetupExitCode(kRunAnotherInstance, 0, 0, false, gState.installerExitCodes);
  }
  i32 result = 0;
  bool loaded = false;
  gState.screenWidth = GetSystemMetrics(SM_CXSCREEN);
  gState.screenHeight = GetSystemMetrics(SM_CYSCREEN);

  if (!BuffersReady()) {
    result = -1;
    goto finish;
  }
  ParseCommandLine(&gState, commandLine);
  StartUnattendedRun();

  if (gState.deleteSelf) {
    char self[kPathCapacity];
    GetModuleFileNameA(nullptr, self, kPathCapacity);
    self[kPathCapacity - 1] = 0;
    ReplaceAtRestart(nullptr, self);
  }

  if (gState.resumeLanguage != 0 || gState.skipIfInstalled) {
    if (!LoadPackageOnce(&loaded)) {
      result = -1;
      goto finish;
    }
    if (gState.resumeLanguage != 0) {
      // /B comes from a RunOnce entry we wrote, but the command line is still outside
      // input: a language the package does not have is a package that cannot be used.
      if (static_cast<u32>(gState.resumeLanguage - 1) >= gState.languageCount) {
        result = -1;
        goto finish;
      }
      SelectLanguage(gState.resumeLanguage - 1);
      ApplyFolderOverride();
      RunContinuationActions();
      goto finish;
    }
  }

  if (!RegisterMainWindowClass(instance)) {
    result = -1;
    goto finish;
  }
  if (gState.skipIfInstalled && ProductAlreadyInstalled()) goto finish;
  // An unattended run stays in this process: its caller waits for this exit code and log.
  if (!gState.deleteSelf && gState.unattendedMode == kInteractive && RunsFromRemovableDrive()) {
    // The copy, given /L, creates the log anew; Windows refuses that while this process holds
    // the file open, so it is let go first and taken up again only when no copy runs.
    CloseSetupLog();
    if (RelaunchCopy(RelaunchForm::FromRemovableDrive)) goto finish;
    StartSetupLog();
  }
  if (!LoadPackageOnce(&loaded)) {
    result = -1;
    goto finish;
  }
  ApplyFolderOverride();
  if (!RunWizardWindows()) {
    result = -1;
    goto finish;
  }

finish:
  EndSetupLog(SetupExitCode(result, gState.outcomeCode, gState.restartNeeded,
                            gState.installAborted, gState.installerExitCodes));
  if (loaded) FreePackage();
  Shutdown();
  return EndSetup(result);
}

i32 EndSetup(i32 result) {
  if (gState.restartNeeded == static_cast<i32>(kRestartAccepted))
    RestartSystem(gState.ntFamily);
  return SetupExitCode(result, gState.outcomeCode, gState.restartNeeded, gState.installAborted,
                       gState.installerExitCodes);
}

}  // namespace lading
