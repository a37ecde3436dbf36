// The main flow: one pass from start-up to the exit code.
#include <windows.h>

#include "formats/package_format.h"
#include "install/extraction/destination_path.h"
#include "install/integration/run_programs.h"
#include "install/replacement/replace_at_restart.h"
#include "package/package.h"
#include "package/package_fields.h"
#include "startup/command_line.h"
#include "startup/continuation.h"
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

// After the wizard: the restart question, the end of the windows, the programs to run.
void FinishWizard() {
  StartScreenSaverInstallation();
  HWND main = static_cast<HWND>(gState.mainWindow);
  ShowWindow(main, SW_HIDE);
  if (gState.restartNeeded != 0 && gState.outcomeCode == 0) {
    if (!gState.singlePagePackage && !gState.installAborted) PrepareContinuation();
    if (RunRestartDialog() == kRestartNow && !gState.singlePagePackage)
      gState.restartNeeded = static_cast<i32>(kRestartAccepted);
  }
  DestroyWindow(main);
  if (gState.restartNeeded != static_cast<i32>(kRestartAccepted)) {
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
  if (!Initialise(instance)) return 0;
  i32 result = 0;
  bool loaded = false;
  gState.screenWidth = GetSystemMetrics(SM_CXSCREEN);
  gState.screenHeight = GetSystemMetrics(SM_CYSCREEN);

  if (!BuffersReady()) {
    result = -1;
    goto finish;
  }
  ParseCommandLine(&gState, commandLine);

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
      RunContinuationActions();
      goto finish;
    }
  }

  if (!RegisterMainWindowClass(instance)) {
    result = -1;
    goto finish;
  }
  if (gState.skipIfInstalled && ProductAlreadyInstalled()) goto finish;
  if (!gState.deleteSelf && RunsFromRemovableDrive() &&
      RelaunchCopy(RelaunchForm::FromRemovableDrive))
    goto finish;
  if (!LoadPackageOnce(&loaded)) {
    result = -1;
    goto finish;
  }
  if (!RunWizardWindows()) {
    result = -1;
    goto finish;
  }

finish:
  if (loaded) FreePackage();
  Shutdown();
  return EndSetup(result);
}

i32 EndSetup(i32 result) {
  if (gState.restartNeeded == static_cast<i32>(kRestartAccepted))
    RestartSystem(gState.ntFamily);
  if (result == 0) result = gState.outcomeCode;
  if (gState.restartNeeded != 0) result = -2;
  return result;
}

}  // namespace lading
