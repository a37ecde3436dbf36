// The system's folders from kernel32, the registry, the shell and the version service.
#include <windows.h>
#include <shlobj.h>

#include "folders/folder_tokens.h"
#include "folders/system_folders.h"
#include "platform/file.h"
#include "platform/registry.h"
#include "platform/text.h"
#include "platform/version_info.h"

namespace lading {
namespace {

// The directory calls return the length they need when the buffer is too small, without
// writing it; 0 is a failure. Either way the caller's buffer must stay as it was.
bool AcceptDirectory(const char* found, UINT length, char* buffer) {
  if (length == 0 || length >= kPathCapacity) return false;
  CopyText(buffer, found, kPathCapacity);
  return true;
}

}  // namespace

bool LookupWindowsFolder(char* buffer) {
  char found[kPathCapacity];
  return AcceptDirectory(found, GetWindowsDirectoryA(found, sizeof found), buffer);
}

bool LookupSystemFolder(char* buffer) {
  char found[kPathCapacity];
  return AcceptDirectory(found, GetSystemDirectoryA(found, sizeof found), buffer);
}

bool LookupTempFolder(char* buffer) {
  char found[kPathCapacity];
  return AcceptDirectory(found, GetTempPathA(sizeof found, found), buffer);
}

bool GetShellFolder(char* buffer, i32 folderId) {
  LPITEMIDLIST items = nullptr;
  if (FAILED(SHGetSpecialFolderLocation(nullptr, folderId, &items)) || !items) return false;
  return TakeShellItemPath(items, buffer);
}

bool TakeShellItemPath(void* items, char* buffer) {
  char found[MAX_PATH];
  found[0] = 0;
  bool ok = SHGetPathFromIDListA(static_cast<LPCITEMIDLIST>(items), found) && found[0];
  // The item list belongs to the shell's allocator, not to ours.
  IMalloc* shellMalloc = nullptr;
  if (SUCCEEDED(SHGetMalloc(&shellMalloc)) && shellMalloc) {
    shellMalloc->Free(items);
    shellMalloc->Release();
  }
  if (ok) CopyText(buffer, found, kPathCapacity);
  return ok;
}

bool FindSharedFileFolder(const char* baseName, const char* applicationFolder, char* buffer,
                          bool* inUse) {
  char windows[kPathCapacity];
  if (!LookupWindowsFolder(windows)) windows[0] = 0;
  char current[kPathCapacity];
  char recommended[kPathCapacity];
  u32 currentSize = sizeof current;
  u32 recommendedSize = sizeof recommended;
  current[0] = 0;
  recommended[0] = 0;
  u32 result = FindFileFolders(VFFF_ISSHAREDFILE, baseName, windows, applicationFolder, current,
                               &currentSize, recommended, &recommendedSize);
  *inUse = (result & VFF_FILEINUSE) != 0;
  // When a buffer was too small its contents are not a folder name.
  if (result & VFF_BUFFTOOSMALL) return false;
  recommended[sizeof recommended - 1] = 0;
  if (recommended[0] == 0) return false;
  CopyText(buffer, recommended, kPathCapacity);
  return true;
}

u32 TodayAsNumber() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  return DateNumber(now.wYear, now.wMonth, now.wDay);
}

ReadOnlyState MakeWritableForTest(const char* path) {
  u32 attributes = 0;
  if (!ReadFileAttributes(path, &attributes) || !(attributes & kAttributeReadOnly))
    return ReadOnlyState::NotReadOnly;
  return WriteFileAttributes(path, attributes & ~kAttributeReadOnly)
             ? ReadOnlyState::MadeWritable
             : ReadOnlyState::StaysReadOnly;
}

void RestoreReadOnly(const char* path) {
  u32 attributes = 0;
  // Nothing depends on the answer: a file that stays writable installs as well.
  if (ReadFileAttributes(path, &attributes))
    WriteFileAttributes(path, attributes | kAttributeReadOnly);
}

}  // namespace lading
