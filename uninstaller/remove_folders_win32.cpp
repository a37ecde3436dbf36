// Folders, after every file and shortcut is gone: the folders that file records name (the
// setup's folder entries), then the empty folders below the uninstaller's own folder. Only
// empty folders are removed (RemoveDirectoryA refuses any other), never a protected one, and
// never the uninstaller's own folder while the uninstaller still lies in it: the batch file
// of the self-deletion removes that one (self_delete_win32.cpp).
#include <windows.h>

#include "platform/file.h"
#include "platform/text.h"
#include "uninstall_run.h"

namespace lading {
namespace {

// Folder records may name a folder and, further on, one inside it; passes repeat while they
// remove something, up to the deepest nesting a 260-byte path allows.
constexpr u32 kMaxFolderPasses = kPathCapacity / 2;
// Deeper than a 260-byte path can reach with one-letter names.
constexpr u32 kMaxFolderDepth = kPathCapacity / 2;
constexpr DWORD kReparsePoint = 0x400;  // FILE_ATTRIBUTE_REPARSE_POINT (Windows 2000)

struct FolderPass {
  UninstallRun* run;
  bool removedAny;
};

void RemoveRecordedFolder(void* context, const FileRecord& record) {
  FolderPass* pass = static_cast<FolderPass*>(context);
  char folder[kPathCapacity];
  if (!RecordFullPath(*pass->run, record, folder)) return;
  u32 attributes = 0;
  if (!ReadFileAttributes(folder, &attributes) || !(attributes & kAttributeDirectory) ||
      IsProtectedFolder(*pass->run, folder))
    return;
  if (RemoveFolder(folder)) pass->removedAny = true;
}

// On entry `path` (260 bytes) holds a folder without final "\"; on exit it holds the same
// text again. Removes every empty folder below it, deepest first. Reparse points (junctions)
// are not followed: what they lead to lies outside the installation.
void RemoveEmptyFoldersBelow(const UninstallRun& run, char* path, u32 depth) {
  u32 length = TextLength(path);
  if (!AppendText(path, "\\*", kPathCapacity)) {
    path[length] = 0;
    return;
  }
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(path, &found);
  path[length] = 0;
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    const char* name = found.cFileName;
    bool dots = name[0] == '.' && (!name[1] || (name[1] == '.' && !name[2]));
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ||
        (found.dwFileAttributes & kReparsePoint) || dots)
      continue;
    if (AppendText(path, "\\", kPathCapacity) && AppendText(path, name, kPathCapacity)) {
      if (depth < kMaxFolderDepth) RemoveEmptyFoldersBelow(run, path, depth + 1);
      // A folder that stays is not empty or in use: it is simply kept.
      if (!IsProtectedFolder(run, path)) RemoveFolder(path);
    }
    path[length] = 0;
  } while (FindNextFileA(search, &found));
  FindClose(search);
}

}  // namespace

void RemoveFolders(UninstallRun* run) {
  FolderPass pass = {run, true};
  for (u32 i = 0; i < kMaxFolderPasses && pass.removedAny; ++i) {
    pass.removedAny = false;
    ForEachFileRecordNewestFirst(run->log, RemoveRecordedFolder, &pass);
  }
  char own[kPathCapacity];
  if (FullFolderOf(run->ownFolder, own) && !IsProtectedFolder(*run, own))
    RemoveEmptyFoldersBelow(*run, own, 0);
}

}  // namespace lading
