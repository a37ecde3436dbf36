// The destination folder under Windows. Whether a folder exists is asked by making it the
// current directory, which also leaves the process there for the programs it starts later.
#include <windows.h>

#include "install/checks/folder_checks.h"
#include "platform/file.h"
#include "platform/text.h"
#include "core/install_state.h"
#include "core/paths.h"
#include "core/outcome.h"
#include "messages/messages.h"

namespace lading {

// On entry installFolder holds the folder the user chose, perhaps relative or with a final
// "\". On exit it is absolute and, on success, ends with "\" and is the current directory.
i32 PrepareInstallFolder() {
  char* folder = gState.installFolder;
  RemoveBackslash(folder);
  if (!folder[0]) return kOutcomeBadFolder;
  char full[kPathCapacity];
  char* filePart = nullptr;
  DWORD n = GetFullPathNameA(folder, sizeof full, full, &filePart);
  if (n > 0 && n < sizeof full) CopyText(folder, full, kPathCapacity);
  if (!SetCurrentFolder(folder)) {
    if (!AskThenNotify(kCreateFolderQuestion, 0)) return kOutcomeFolderDeclined;
    AddBackslash(folder);
    // A package that only shows a page installs nothing, so it creates no folder either.
    if (gState.singlePagePackage) return 0;
    CreateFolderPath(folder);
    RemoveBackslash(folder);
    if (!SetCurrentFolder(folder)) return kOutcomeBadFolder;
  }
  AddBackslash(folder);
  return 0;
}

i32 CreateFolderPath(const char* path) {
  char folder[kPathCapacity];
  CopyText(folder, path, sizeof folder);
  if (!CutToFolder(folder)) return 0;
  u32 length = TextLength(folder);
  u32 level = FirstFolderLevel(folder);
  if (level >= length) {
    RemoveBackslash(folder);
    if (SetCurrentFolder(folder)) return 0;
    return CreateFolder(folder) && SetCurrentFolder(folder) ? 0 : 1;
  }
  for (u32 i = level; i < length; ++i) {
    if (folder[i] != '\\') continue;
    folder[i] = 0;
    bool reached = SetCurrentFolder(folder) || (CreateFolder(folder) && SetCurrentFolder(folder));
    folder[i] = '\\';
    if (!reached) return 1;
  }
  return 0;
}

}  // namespace lading
