// Another language's installation is removed by its own uninstaller, started with "/X" so that
// it neither asks nor deletes itself; its file is deleted here once its process has ended.
// Windows may keep an ended program's file in use for a moment, hence the retries.
#include <windows.h>
#include <string.h>

#include "install/checks/other_languages.h"
#include "install/integration/run_programs.h"
#include "platform/file.h"
#include "platform/registry.h"
#include "core/install_state.h"

namespace lading {
namespace {

constexpr DWORD kRetryPauseMs = 50;

// The uninstaller that the product's Uninstall entry names, in `path` (360 bytes); false when
// the entry or its file is missing.
bool FindUninstaller(const char* product, char* path) {
  char key[2 * kPathCapacity];
  if (!UninstallKeyOf(product, key, sizeof key)) return false;
  RegistryKey handle = OpenRegistryKeyToRead(RegistryRoot::LocalMachine, key);
  if (!handle) return false;
  memset(path, 0, kUninstallStringCapacity);
  u32 type = 0;
  // One byte is held back so that a value stored without its terminator still ends inside.
  u32 size = kUninstallStringCapacity - 1;
  bool found = ReadRegistryValue(handle, "UninstallString", &type, path, &size);
  CloseRegistryKey(&handle);
  return found && path[0] && FileExists(path);
}

void DeleteWhenReleased(const char* path) {
  DWORD start = GetTickCount();
  MSG message;
  while (GetTickCount() - start < kUninstallerDeleteWaitMs) {
    PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);
    if (RemoveFile(path)) return;
    Sleep(kRetryPauseMs);
  }
}

}  // namespace

void RemoveOtherLanguageInstallations() {
  char uninstaller[kUninstallStringCapacity];
  for (u32 language = 0; language < gState.languageCount && language < kMaxLanguages; ++language) {
    if (static_cast<i32>(language) == gState.currentLanguage) continue;
    const char* product = OtherLanguageProduct(language);
    if (!product || !FindUninstaller(product, uninstaller)) continue;
    if (RunProgram(uninstaller, "/X", true)) DeleteWhenReleased(uninstaller);
  }
}

}  // namespace lading
