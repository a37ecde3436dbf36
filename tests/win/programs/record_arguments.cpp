// record_arguments [ARGS...]: writes the command line it was started with to a file beside
// itself named after it plus ".args", then ends with 0. Stands in for an uninstaller that
// another setup runs and deletes afterwards.
#include <windows.h>

#include <string.h>

int main() {
  char self[MAX_PATH];
  DWORD n = GetModuleFileNameA(nullptr, self, MAX_PATH - 6);
  if (n == 0 || n >= MAX_PATH - 6) return 2;
  strcat(self, ".args");
  HANDLE out = CreateFileA(self, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (out == INVALID_HANDLE_VALUE) return 1;
  const char* line = GetCommandLineA();
  DWORD written = 0;
  WriteFile(out, line, static_cast<DWORD>(strlen(line)), &written, nullptr);
  CloseHandle(out);
  return 0;
}
