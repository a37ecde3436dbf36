// Uninstaller entry and main flow. Exit codes: 0 done, 1 the user declined, 2 the uninstall
// data is damaged or missing, 3 the uninstaller does not run where the product registered it
// (in each of the last three cases nothing at all has been removed).
#include <windows.h>

#include <string.h>

#include "command_line.h"
#include "platform/memory.h"
#include "uninstall_run.h"

namespace lading {
namespace {

constexpr UINT kExitDone = 0;
constexpr UINT kExitDeclined = 1;
constexpr UINT kExitDamaged = 2;
constexpr UINT kExitNotRegisteredHere = 3;

// A process's current directory cannot be removed on Windows NT, and the uninstaller is
// usually started from the folder it is about to empty.
void LeaveInstallFolder() {
  char folder[MAX_PATH];
  UINT n = GetWindowsDirectoryA(folder, MAX_PATH);
  if (n > 0 && n < MAX_PATH) SetCurrentDirectoryA(folder);
}

bool IsNtFamily() {
  OSVERSIONINFOA version;
  version.dwOSVersionInfoSize = sizeof version;
  return GetVersionExA(&version) && version.dwPlatformId == VER_PLATFORM_WIN32_NT;
}

UINT RunUninstaller(UninstallRun* run) {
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

}  // namespace
}  // namespace lading

extern "C" void WINAPI UninstallerEntry() {
  lading::UninstallRun run;
  memset(&run, 0, sizeof run);
  run.switches = lading::ParseSwitches(GetCommandLineA());
  run.ntFamily = lading::IsNtFamily();
  UINT code = lading::RunUninstaller(&run);
  lading::Release(run.protectedFolders);
  lading::Release(run.fileBytes);
  ExitProcess(code);
}
