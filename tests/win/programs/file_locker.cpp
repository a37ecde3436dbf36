// file_locker PATH [SECONDS]: opens PATH (creating it when missing) for reading and writing
// without sharing, so that any other open fails as it does for a file in use. Creates
// PATH.locked once the lock is held; ends after SECONDS (default 60) or as soon as
// PATH.release exists, then deletes PATH.locked.
#include <windows.h>

#include <string>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  std::string path = argv[1];
  DWORD seconds = argc > 2 ? static_cast<DWORD>(atoi(argv[2])) : 60;
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 1;
  std::string marker = path + ".locked", release = path + ".release";
  HANDLE m = CreateFileA(marker.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (m != INVALID_HANDLE_VALUE) CloseHandle(m);
  for (DWORD waited = 0; waited < seconds * 1000; waited += 50) {
    if (GetFileAttributesA(release.c_str()) != INVALID_FILE_ATTRIBUTES) break;
    Sleep(50);
  }
  CloseHandle(file);
  DeleteFileA(marker.c_str());
  DeleteFileA(release.c_str());
  return 0;
}
