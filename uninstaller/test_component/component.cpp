// A self-registering component for the uninstaller's Windows tests (never shipped). Its
// DllUnregisterServer notes that it was called, under HKEY_CURRENT_USER
// "Software\LadingUninstallerScratch" in a value named by the library's own path; a copy
// whose path contains "fault" then faults, as a broken library would.
#include <windows.h>

namespace {

HMODULE OwnModule() {
  MEMORY_BASIC_INFORMATION memory;
  VirtualQuery(reinterpret_cast<void*>(&OwnModule), &memory, sizeof memory);
  return static_cast<HMODULE>(memory.AllocationBase);
}

bool Contains(const char* text, const char* part) {
  for (; *text; ++text) {
    const char* a = text;
    const char* b = part;
    while (*b && *a == *b) ++a, ++b;
    if (!*b) return true;
  }
  return false;
}

}  // namespace

extern "C" __declspec(dllexport) long DllUnregisterServer() {
  char path[MAX_PATH];
  DWORD n = GetModuleFileNameA(OwnModule(), path, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return 1;
  HKEY key;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\LadingUninstallerScratch", 0, nullptr, 0,
                      KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS)
    return 1;
  RegSetValueExA(key, path, 0, REG_SZ, reinterpret_cast<const BYTE*>("unregistered"), 13);
  RegCloseKey(key);
  if (Contains(path, "fault")) *static_cast<volatile int*>(nullptr) = 1;
  return 0;
}
