// The main flow: one pass from start-up to the exit code.
#include <windows.h>

#include "install/replacement/replace_at_restart.h"
#include "package/package.h"
#include "package/package_fields.h"
#include "startup/command_line.h"
#include "core/install_state.h"
#include "startup/lifecycle.h"
#include "startup/run_setup.h"
#include "wizard/main_window.h"

namespace lading {
namespace {

constexpr u32 kRestartAccepted = 16;

// The /A check: the settings name a registry key that an installed product leaves behind.
// Its root is stored as a predefined key handle value (0x80000002 for HKEY_LOCAL_MACHINE).
bool ProductAlreadyInstalled() {
  u32 root = RecordNumber(gState.settings, gState.settingsSize, kSettingsInstalledKeyRootAt);
  if (root == 0) return false;
  const char* key = SettingsText(kSettingsInstalledKeyOffsetAt);
  if (!key) return false;
  HKEY opened = nullptr;
  if (RegOpenKeyExA(reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(root)), key, 0, KEY_READ,
                    &opened) != ERROR_SUCCESS)
    return false;
  RegCloseKey(opened);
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

// Copying the setup program to the temporary folder and starting the copy from there is
// not built yet; the program then installs from the removable drive itself.
bool RelaunchFromTemporaryCopy(i32 showCommand) { return false; }

// The after-installation actions of a continuation, the wizard and what follows it are not
// built yet: a loaded package ends the run as a successful run without pages.
void RunContinuationActions() {}
bool RunWizardWindows() { return true; }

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
  if (!gState.deleteSelf && RunsFromRemovableDrive() && RelaunchFromTemporaryCopy(showCommand))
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
  if (gState.restartNeeded == static_cast<i32>(kRestartAccepted)) RestartWindows();
  if (result == 0) result = gState.outcomeCode;
  if (gState.restartNeeded != 0) result = -2;
  return result;
}

}  // namespace lading
