// Uninstaller entry. Reading the uninstall data appended to this file is not built yet, so
// every run ends with exit code 2 ("log damaged or missing") and removes nothing.
#include <windows.h>

extern "C" void WINAPI UninstallerEntry() {
  ExitProcess(2);
}
