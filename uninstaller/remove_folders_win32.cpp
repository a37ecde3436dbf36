// Folders, after every file and shortcut is gone: only folders that the records name. A
// record with an empty name names its folder (the setup's folder entries, which may lie
// anywhere); a relative record ".\a\b" names "a\b" and "a" below the uninstaller's folder,
// which the setup created to hold the file. A folder that no record names stays, empty or not:
// the uninstaller may lie in a drive's root or a shared folder whose other empty folders
// belong to others. Only empty folders are removed (RemoveDirectoryA refuses any other), never
// a protected one, and never the uninstaller's own folder while the uninstaller still lies in
// it: the batch file of the self-deletion removes that one (self_delete_win32.cpp).
#include <windows.h>

#include "platform/file.h"
#include "platform/text.h"
#include "record_paths.h"
#include "uninstall_run.h"

namespace lading {
namespace {

// A folder and, further on, one inside it may both be named; passes repeat while they remove
// something, up to the deepest nesting a 260-byte path allows.
constexpr u32 kMaxFolderPasses = kPathCapacity / 2;

struct FolderPass {
  UninstallRun* run;
  const char* own;  // the uninstaller's folder, full form without final "\"
  bool removedAny;
};

bool IsRelativeRecord(const FileRecord& record) { return record.folder.text[0] == '.'; }

void RemoveNamedFolder(FolderPass* pass, const char* folder) {
  if (lstrcmpiA(folder, pass->own) == 0) return;
  u32 attributes = 0;
  if (!ReadFileAttributes(folder, &attributes) || !(attributes & kAttributeDirectory) ||
      IsProtectedFolder(*pass->run, folder))
    return;
  if (RemoveFolder(folder)) pass->removedAny = true;
}

void RemoveRecordedFolders(void* context, const FileRecord& record) {
  FolderPass* pass = static_cast<FolderPass*>(context);
  if (record.name.length > 0 && !IsRelativeRecord(record)) return;
  char folder[kPathCapacity];
  FileRecord folderOnly = {record.folder, {"", 0}, 0};
  if (!RecordFullPath(*pass->run, folderOnly, folder)) return;
  if (!IsRelativeRecord(record)) {
    RemoveNamedFolder(pass, folder);
    return;
  }
  // The relative folder's own components, deepest first, up to the uninstaller's folder.
  while (IsSameOrBelow(folder, pass->own) && lstrcmpiA(folder, pass->own) != 0) {
    RemoveNamedFolder(pass, folder);
    if (!CutToParentFolder(folder)) return;
  }
}

}  // namespace

void RemoveFolders(UninstallRun* run) {
  char own[kPathCapacity];
  if (!FullFolderOf(run->ownFolder, own)) return;
  FolderPass pass = {run, own, true};
  for (u32 i = 0; i < kMaxFolderPasses && pass.removedAny; ++i) {
    pass.removedAny = false;
    ForEachFileRecordNewestFirst(run->log, RemoveRecordedFolders, &pass);
  }
}

}  // namespace lading
