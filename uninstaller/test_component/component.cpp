// A self-registering component for the Windows tests (never shipped). Its DllRegisterServer
// enters the library's own path as a value under HKEY_CURRENT_USER
// "Software\LadingRegisteredComponent", and its DllUnregisterServer deletes that value (and
// the key once it is empty) and notes that it was called, under HKEY_CURRENT_USER
// "Software\LadingUninstallerScratch" in a value named by the path. A copy whose path
// contains "fault" faults in both, as a broken library would.
#include <windows.h>

namespace {

const char kRegisteredKey[] = "Software\\LadingRegisteredComponent";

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

bool OwnPath(char* path) {
  DWORD n = GetModuleFileNameA(OwnModule(), path, MAX_PATH);
  return n != 0 && n < MAX_PATH;
}

void FaultWhenAsked(const char* path) {
  if (Contains(path, "fault")) *static_cast<volatile int*>(nullptr) = 1;
}

}  // namespace

extern "C" __declspec(dllexport) long DllRegisterServer() {
  char path[MAX_PATH];
  if (!OwnPath(path)) return 1;
  FaultWhenAsked(path);
  HKEY key;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, kRegisteredKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                      &key, nullptr) != ERROR_SUCCESS)
    return 1;
  RegSetValueExA(key, path, 0, REG_SZ, reinterpret_cast<const BYTE*>("registered"), 11);
  RegCloseKey(key);
  return 0;
}

extern "C" __declspec(dllexport) long DllUnregisterServer() {
  char path[MAX_PATH];
  if (!OwnPath(path)) return 1;
  HKEY key;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kRegisteredKey, 0, KEY_SET_VALUE | KEY_QUERY_VALUE,
                    &key) == ERROR_SUCCESS) {
    RegDeleteValueA(key, path);
    DWORD values = 1;
    RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr,
                     nullptr, nullptr, nullptr);
    RegCloseKey(key);
    if (values == 0) RegDeleteKeyA(HKEY_CURRENT_USER, kRegisteredKey);
  }
  if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\LadingUninstallerScratch", 0, nullptr, 0,
                      KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS)
    return 1;
  RegSetValueExA(key, path, 0, REG_SZ, reinterpret_cast<const BYTE*>("unregistered"), 13);
  RegCloseKey(key);
  FaultWhenAsked(path);
  return 0;
}
