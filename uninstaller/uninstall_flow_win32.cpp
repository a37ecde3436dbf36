// The uninstaller's main flow, from reading its own file to the exit code (uninstall_run.h).
#include <windows.h>

#include "uninstall_run.h"

namespace lading {
namespace {

// A process's current directory cannot be removed on Windows NT, and the uninstaller is
// usually started from the folder it is about to empty.
void LeaveInstallFolder() {
  char folder[MAX_PATH];
  UINT n = GetWindowsDirectoryA(folder, MAX_PATH);
  if (n > 0 && n < MAX_PATH) SetCurrentDirectoryA(folder);
}

}  // namespace

bool IsNtFamily() {
  OSVERSIONINFOA version;
  version.dwOSVersionInfoSize = sizeof version;
  return GetVersionExA(&version) && version.dwPlatformId == VER_PLATFORM_WIN32_NT;
}

u32 RunUninstaller(UninstallRun* run) {
  bool quiet = (run->switches & (SwitchQuiet | SwitchFromSetup)) != 0;
  LogState state = LoadOwnFile(run)
                       ? ReadUninstallLog(run->fileBytes, run->fileSize, &run->log)
                       : LogState::Missing;
  if (state != LogState::Readable) {
    if (!quiet) ShowNotice(*run, kTextDamaged);
    return kExitDamaged;
  }
  // A copy of the uninstaller is refused. Where no registration tells, the user is asked with
  // the folder named; without anyone to ask (/Q, /X) nothing is removed, since a script that
  // runs a stray copy cannot see which files that would take.
  switch (FindRunPlace(*run)) {
    case RunPlace::Registered:
      if (!quiet && !ConfirmRemoval(*run)) return kExitDeclined;
      break;
    case RunPlace::Unconfirmed:
      if (quiet) return kExitNotRegisteredHere;
      if (!ConfirmRemovalHere(*run)) return kExitDeclined;
      break;
    default:
      if (!quiet) ShowNotRegisteredHere(*run);
      return kExitNotRegisteredHere;
  }

  LeaveInstallFolder();
  CollectProtectedFolders(run);
  RemoveIniEntries(run);
  RemoveInstalledFiles(run);
  RemoveShortcuts(run);
  RemoveRegistryEntries(run);
  RemoveFolders(run);
  // Posted rather than sent: a broadcast that is sent waits for every top-level window, and
  // one hung program would hold the uninstaller forever.
  if (run->fontsChanged) PostMessageA(HWND_BROADCAST, WM_FONTCHANGE, 0, 0);
  // The notice comes before the batch file starts: while it is shown, the file is in use.
  if (!quiet) ShowNotice(*run, run->restartNeeded ? kTextRestart : kTextDone);
  if (!(run->switches & SwitchFromSetup)) StartSelfDelete(run);
  return kExitDone;
}

}  // namespace lading
