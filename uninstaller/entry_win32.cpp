// Uninstaller entry: the command line and the Windows family, the main flow
// (uninstall_flow_win32.cpp), and its exit code.
#include <windows.h>

#include <string.h>

#include "command_line.h"
#include "platform/memory.h"
#include "uninstall_run.h"

extern "C" void WINAPI UninstallerEntry() {
  lading::UninstallRun run;
  memset(&run, 0, sizeof run);
  run.switches = lading::ParseSwitches(GetCommandLineA());
  run.ntFamily = lading::IsNtFamily();
  lading::u32 code = lading::RunUninstaller(&run);
  lading::Release(run.protectedFolders);
  lading::Release(run.fileBytes);
  ExitProcess(code);
}
