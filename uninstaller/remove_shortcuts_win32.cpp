// Shortcuts (section 0x1236): the shortcut file, then the folders created for it. A shortcut
// of depth d lies d + 1 folders below its special folder (or directly in it, depth 0); those
// folders are removed from the deepest up while they are empty, and the special folder itself
// never is (IsProtectedFolder).
#include "platform/file.h"
#include "record_paths.h"
#include "uninstall_run.h"

namespace lading {
namespace {

void RemoveShortcut(void* context, const ShortcutRecord& record) {
  UninstallRun* run = static_cast<UninstallRun*>(context);
  char folder[kPathCapacity];
  char path[kPathCapacity];
  char full[kPathCapacity];
  if (!CopyCounted(path, record.folder, kPathCapacity) || !FullFolderOf(path, folder) ||
      !JoinRecordPath(folder, record.name, path, kPathCapacity) || !FullPathOf(path, full))
    return;
  u32 attributes = 0;
  if (ReadFileAttributes(full, &attributes)) {
    if (attributes & kAttributeDirectory) return;
    DeleteRecordedFile(run, full);
  }
  for (u32 level = 0; level <= record.depth; ++level) {
    if (IsProtectedFolder(*run, folder) || !RemoveFolder(folder) || !CutToParentFolder(folder))
      return;
  }
}

}  // namespace

void RemoveShortcuts(UninstallRun* run) {
  ForEachShortcutNewestFirst(run->log, RemoveShortcut, run);
}

}  // namespace lading
