#include <windows.h>
#include <ole2.h>

#include "platform/memory.h"
#include "platform/library.h"
#include "core/install_state.h"
#include "startup/lifecycle.h"
#include "core/name_hash.h"
#include "install/extraction/downloads.h"
#include "install/extraction/internet_download.h"
#include "startup/windows_version.h"
#include "wizard/controls_library.h"
#include "wizard/main_window.h"

namespace lading {
namespace {

// A DLL planted beside a downloaded setup program (riched20.dll, uxtheme.dll, ...) would be
// loaded in place of the system's own. Where Windows can (Windows 8, or 7 with KB2533623),
// restrict library loading to the system folder before anything is loaded.
void RestrictLibraryFolders() {
  typedef BOOL(WINAPI * SetDefaultDllDirectoriesProc)(DWORD);
  HMODULE kernel = GetModuleHandleA("kernel32.dll");
  if (!kernel) return;
  auto restrict = reinterpret_cast<SetDefaultDllDirectoriesProc>(
      reinterpret_cast<void*>(GetProcAddress(kernel, "SetDefaultDllDirectories")));
  if (restrict) restrict(0x800 /* LOAD_LIBRARY_SEARCH_SYSTEM32 */);
}

// Asks a running setup program who it is; true when it runs from our own path, after
// bringing it (and its active popup) to the front.
bool ActivateRunningInstance() {
  HWND other = FindWindowA(kMainWindowClass, nullptr);
  if (!other) return false;
  DWORD_PTR answer = SendMessageA(other, kInstanceQuery, 1, 2);
  if (static_cast<u32>(answer) != gState.instanceHash) return false;
  HWND popup = GetLastActivePopup(other);
  BringWindowToTop(other);
  if (IsIconic(other)) ShowWindow(other, SW_RESTORE);
  if (popup != other) BringWindowToTop(popup);
  return true;
}

bool AllocatePath(char** member, u32 size) {
  *member = static_cast<char*>(AllocateZeroed(size));
  return *member != nullptr;
}

}  // namespace

bool Initialise(void* instance) {
  RestrictLibraryFolders();
  if (!AllocatePath(&gState.sourcePath, kPathCapacity)) return true;  // RunSetup ends with -1
  GetModuleFileNameA(nullptr, gState.sourcePath, kPathCapacity);
  gState.sourcePath[kPathCapacity - 1] = 0;
  gState.instanceHash = NameHash(gState.sourcePath, lstrlenA(gState.sourcePath));
  if (ActivateRunningInstance()) {
    Release(gState.sourcePath);
    return false;
  }
  gState.currentLanguage = -1;
  gState.instance = instance;

  WindowsVersion v = DetectWindowsVersion();
  gState.osClass = v.osClass;
  gState.ntFamily = v.ntFamily;
  gState.isNT4 = v.isNT4;

  OleInitialize(nullptr);
  InitControlsLibrary();
  gState.richEditModule = OpenLibrary("RICHED20.DLL");
  gState.richEdit20 = gState.richEditModule != nullptr;
  if (!gState.richEditModule) gState.richEditModule = OpenLibrary("RICHED32.DLL");

  AllocatePath(&gState.packagePath, kPathCapacity);
  AllocatePath(&gState.installFolder, kPathCapacity);
  AllocatePath(&gState.workPath, 2 * kPathCapacity);
  AllocatePath(&gState.scratchPath, kPathCapacity);
  AllocatePath(&gState.currentFilePath, kPathCapacity);
  AllocatePath(&gState.uninstallerPath, kPathCapacity);
  AllocatePath(&gState.uninstallerFolder, kPathCapacity);
  return true;
}

bool BuffersReady() {
  return gState.sourcePath && gState.packagePath && gState.installFolder && gState.workPath &&
         gState.scratchPath && gState.currentFilePath && gState.uninstallerPath &&
         gState.uninstallerFolder;
}

void Shutdown() {
  RemoveDownloadFolder();
  ReleaseDownloader();
  Release(gState.sourcePath);
  Release(gState.packagePath);
  Release(gState.installFolder);
  Release(gState.workPath);
  Release(gState.scratchPath);
  Release(gState.currentFilePath);
  Release(gState.uninstallerPath);
  Release(gState.uninstallerFolder);
  CloseLibrary(&gState.richEditModule);
  ReleaseControlsLibrary();
  OleUninitialize();
}

}  // namespace lading
