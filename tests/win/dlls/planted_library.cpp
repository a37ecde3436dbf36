// A library that stands for one planted beside a downloaded setup program under the name of a
// library Windows provides: when a process loads it, it leaves NAME.loaded beside itself
// (NAME.dll being the name it was copied to). It exports the version functions too, as a
// planted version.dll would, so that a program importing them statically starts with it.
#include <windows.h>

namespace {

void LeaveMarker(HINSTANCE self) {
  char path[MAX_PATH + 8];
  DWORD length = GetModuleFileNameA(self, path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return;
  char* dot = nullptr;
  for (char* p = path; *p; ++p)
    if (*p == '.') dot = p;
    else if (*p == '\\') dot = nullptr;
  if (!dot) dot = path + length;
  lstrcpyA(dot, ".loaded");
  HANDLE marker = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (marker != INVALID_HANDLE_VALUE) CloseHandle(marker);
}

}  // namespace

extern "C" {

BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) LeaveMarker(self);
  return TRUE;
}

// Stand-ins that answer like a version service that finds nothing. Once loaded, the library
// also serves Windows' own libraries that import version.dll, hence the wide forms.
DWORD WINAPI PlantedVersionInfoSize(const void*, LPDWORD handle) {
  if (handle) *handle = 0;
  return 0;
}
DWORD WINAPI PlantedVersionInfoSizeEx(DWORD, const void*, LPDWORD handle) {
  if (handle) *handle = 0;
  return 0;
}
BOOL WINAPI PlantedVersionInfo(const void*, DWORD, DWORD, LPVOID) { return FALSE; }
BOOL WINAPI PlantedVersionInfoEx(DWORD, const void*, DWORD, DWORD, LPVOID) { return FALSE; }
BOOL WINAPI PlantedQueryValue(LPCVOID, const void*, LPVOID*, PUINT) { return FALSE; }
DWORD WINAPI PlantedFindFile(DWORD, void*, void*, void*, void*, PUINT, void*, PUINT) {
  return 0;
}

}  // extern "C"
