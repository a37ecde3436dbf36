// Process entry. The engine links without the C runtime, so it finds its own command line
// and show command the way the CRT start-up code would, then ends through ExitProcess.
#include <windows.h>

#include "startup/run_setup.h"

namespace {

// Skips the program name (quoted or not) and the blanks after it.
const char* ArgumentsOf(const char* commandLine) {
  const char* p = commandLine;
  if (*p == '"') {
    ++p;
    while (*p && *p != '"') ++p;
    if (*p == '"') ++p;
  } else {
    while (*p && *p != ' ' && *p != '\t') ++p;
  }
  while (*p == ' ' || *p == '\t') ++p;
  return p;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int showCommand) {
  return lading::RunSetup(instance, commandLine, showCommand);
}

extern "C" void WINAPI EngineEntry() {
  STARTUPINFOA startup;
  startup.cb = sizeof(startup);
  GetStartupInfoA(&startup);
  int show = (startup.dwFlags & STARTF_USESHOWWINDOW) ? startup.wShowWindow : SW_SHOWDEFAULT;
  char* arguments = const_cast<char*>(ArgumentsOf(GetCommandLineA()));
  ExitProcess(static_cast<UINT>(WinMain(GetModuleHandleA(nullptr), nullptr, arguments, show)));
}
