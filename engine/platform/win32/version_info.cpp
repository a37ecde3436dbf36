// version.dll is not one of the KnownDLLs. Imported statically, a version.dll beside a
// downloaded setup program would be loaded with the program, before the program can restrict
// the library search; so its functions are looked up at their first use, from the system
// folder, once.
#include "platform/version_info.h"

#include <windows.h>

#include "platform/library.h"

namespace lading {
namespace {

struct VersionService {
  bool lookedUp;
  DWORD(WINAPI* infoSize)(LPCSTR, LPDWORD);
  BOOL(WINAPI* info)(LPCSTR, DWORD, DWORD, LPVOID);
  BOOL(WINAPI* queryValue)(LPCVOID, LPCSTR, LPVOID*, PUINT);
  DWORD(WINAPI* findFile)(DWORD, LPSTR, LPSTR, LPSTR, LPSTR, PUINT, LPSTR, PUINT);
};

VersionService gVersion;

template <typename Function>
void Resolve(LibraryHandle library, const char* name, Function* function) {
  *function = reinterpret_cast<Function>(LibraryFunction(library, name));
}

// The library stays loaded for the life of the process: the table points into it.
const VersionService& Version() {
  if (!gVersion.lookedUp) {
    gVersion.lookedUp = true;
    LibraryHandle library = OpenLibrary("version.dll");
    if (library) {
      Resolve(library, "GetFileVersionInfoSizeA", &gVersion.infoSize);
      Resolve(library, "GetFileVersionInfoA", &gVersion.info);
      Resolve(library, "VerQueryValueA", &gVersion.queryValue);
      Resolve(library, "VerFindFileA", &gVersion.findFile);
    }
  }
  return gVersion;
}

}  // namespace

u32 FileVersionInfoSize(const char* path) {
  DWORD ignored = 0;
  return Version().infoSize ? Version().infoSize(path, &ignored) : 0;
}

bool ReadFileVersionInfo(const char* path, u32 size, void* info) {
  return Version().info && Version().info(path, 0, size, info) != 0;
}

bool QueryVersionValue(void* info, const char* subBlock, void** value, u32* length) {
  UINT found = 0;
  if (!Version().queryValue || !Version().queryValue(info, subBlock, value, &found)) return false;
  *length = found;
  return true;
}

u32 FindFileFolders(u32 flags, const char* fileName, const char* windowsFolder,
                    const char* applicationFolder, char* current, u32* currentSize,
                    char* recommended, u32* recommendedSize) {
  if (!Version().findFile) {
    if (*currentSize) current[0] = 0;
    if (*recommendedSize) recommended[0] = 0;
    return 0;
  }
  UINT currentCapacity = *currentSize;
  UINT recommendedCapacity = *recommendedSize;
  // VerFindFileA takes non-const names but only reads them.
  DWORD result = Version().findFile(flags, const_cast<char*>(fileName),
                                    const_cast<char*>(windowsFolder),
                                    const_cast<char*>(applicationFolder), current,
                                    &currentCapacity, recommended, &recommendedCapacity);
  *currentSize = currentCapacity;
  *recommendedSize = recommendedCapacity;
  return result;
}

}  // namespace lading
