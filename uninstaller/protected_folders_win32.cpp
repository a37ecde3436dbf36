// Folders that the uninstaller never removes, even when they are empty: the system's special
// folders and every folder above them. A shortcut lying directly in the Start menu or on the
// desktop is recorded with depth 0, exactly like one in a one-level subfolder, so without this
// list an empty desktop would go with the last shortcut on it.
#include <windows.h>
#include <shlobj.h>

#include "platform/memory.h"
#include "platform/registry.h"
#include "platform/text.h"
#include "record_paths.h"
#include "uninstall_run.h"

namespace lading {
namespace {

// CSIDL values (shlobj.h names), per user and for all users where Windows has both.
const int kSpecialFolders[] = {
    CSIDL_DESKTOPDIRECTORY, CSIDL_COMMON_DESKTOPDIRECTORY, CSIDL_STARTMENU,
    CSIDL_COMMON_STARTMENU, CSIDL_PROGRAMS, CSIDL_COMMON_PROGRAMS,
    CSIDL_STARTUP, CSIDL_COMMON_STARTUP, CSIDL_APPDATA,
    CSIDL_COMMON_APPDATA, CSIDL_PERSONAL, CSIDL_FONTS,
    0x0026 /* CSIDL_PROGRAM_FILES */, 0x002B /* CSIDL_PROGRAM_FILES_COMMON */,
    0x0028 /* CSIDL_PROFILE */};

const char kQuickLaunch[] = "\\Microsoft\\Internet Explorer\\Quick Launch";

// Adds `folder` in its full form without final "\" (a drive root keeps it).
void AddProtected(UninstallRun* run, const char* folder) {
  if (!folder[0] || run->protectedCount >= kMaxProtectedFolders) return;
  if (FullFolderOf(folder, run->protectedFolders + run->protectedCount * kPathCapacity))
    ++run->protectedCount;
}

bool ShellFolder(int csidl, char* out) {
  LPITEMIDLIST list = nullptr;
  out[0] = 0;
  if (FAILED(SHGetSpecialFolderLocation(nullptr, csidl, &list)) || !list) return false;
  BOOL ok = SHGetPathFromIDListA(list, out);
  CoTaskMemFree(list);
  return ok && out[0];
}

void AddRegistryFolder(UninstallRun* run, const char* valueName) {
  char folder[kPathCapacity];
  if (ReadCurrentVersionPath(valueName, folder)) AddProtected(run, folder);
}

}  // namespace

void CollectProtectedFolders(UninstallRun* run) {
  run->protectedFolders = static_cast<char*>(AllocateZeroed(kMaxProtectedFolders * kPathCapacity));
  if (!run->protectedFolders) return;
  char folder[kPathCapacity];
  for (int csidl : kSpecialFolders) {
    if (!ShellFolder(csidl, folder)) continue;
    AddProtected(run, folder);
    if ((csidl == CSIDL_APPDATA || csidl == CSIDL_COMMON_APPDATA) &&
        AppendText(folder, kQuickLaunch, kPathCapacity))
      AddProtected(run, folder);
  }
  UINT n = GetWindowsDirectoryA(folder, kPathCapacity);
  if (n > 0 && n < kPathCapacity) AddProtected(run, folder);
  n = GetSystemDirectoryA(folder, kPathCapacity);
  if (n > 0 && n < kPathCapacity) AddProtected(run, folder);
  n = GetTempPathA(kPathCapacity, folder);
  if (n > 0 && n < kPathCapacity) AddProtected(run, folder);
  AddRegistryFolder(run, "ProgramFilesDir");
  AddRegistryFolder(run, "CommonFilesDir");
}

// True when `folder` (full form, no final "\") is a special folder or lies above one. When
// the list could not be made, every folder counts as protected: nothing is removed blindly.
bool IsProtectedFolder(const UninstallRun& run, const char* folder) {
  if (!run.protectedFolders) return true;
  for (u32 i = 0; i < run.protectedCount; ++i)
    if (IsSameOrBelow(run.protectedFolders + i * kPathCapacity, folder)) return true;
  return false;
}

}  // namespace lading
