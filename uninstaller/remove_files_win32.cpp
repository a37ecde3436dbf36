// Installed files (section 0x1235): each recorded file is deleted, after its shared count,
// its registration and its font have been taken care of. Records that name a folder are left
// to remove_folders_win32.cpp, and no file is ever deleted that a record does not name.
#include "platform/file.h"
#include "platform/registry.h"
#include "platform/registry_locations.h"
#include "platform/text.h"
#include "shared_count.h"
#include "uninstall_run.h"

namespace lading {
namespace {

// Takes this installation's use of a shared file away. True when the file may go: its count
// has reached 0 (the value is then deleted). The file stays when the key or the count cannot
// be read, since nobody can then tell which other installations still use it.
bool ReleaseSharedFile(const char* path) {
  RegistryKey key = OpenRegistryKeyFor(RegistryRoot::LocalMachine, kSharedDllsKey,
                                       RegistryAccess::QueryAndSetValues);
  if (!key) return false;
  u8 count[4] = {0, 0, 0, 0};
  u32 size = sizeof count;
  u32 type = 0;
  bool read = ReadRegistryValue(key, path, &type, count, &size);
  bool removeFile = false;
  switch (DecideSharedCount(read, size, ReadU32(count))) {
    case SharedCountAction::Decrement:
      // A count that could not be lowered still counts this installation, and the file
      // stays either way.
      WriteU32(count, ReadU32(count) - 1);
      WriteRegistryValue(key, path, type, count, sizeof count);
      break;
    case SharedCountAction::RemoveFile:
      removeFile = DeleteRegistryValue(key, path);
      break;
    default:
      break;
  }
  CloseRegistryKey(&key);
  return removeFile;
}

void RemoveRecordedFile(void* context, const FileRecord& record) {
  UninstallRun* run = static_cast<UninstallRun*>(context);
  char path[kPathCapacity];
  if (!RecordFullPath(*run, record, path)) return;
  // The setup records the uninstaller like any file it wrote; it deletes itself at the end.
  if (IsOwnFile(*run, path)) return;
  u32 attributes = 0;
  bool exists = ReadFileAttributes(path, &attributes);
  if (exists && (attributes & kAttributeDirectory)) return;
  // The count goes down even when the file is already gone: it counted this installation.
  if ((record.flags & FileRecordShared) && !ReleaseSharedFile(path)) return;
  if (!exists) return;
  if (record.flags & (FileRecordSelfRegistered | FileRecordTypeLibrary))
    UnregisterComponent(path, record.flags);
  if (record.flags & FileRecordFont) RemoveFontRegistration(run, path);
  DeleteRecordedFile(run, path);
}

}  // namespace

void DeleteRecordedFile(UninstallRun* run, const char* path) {
  // A read-only file cannot be deleted; when its attribute stays, the deletion below fails
  // and the file is left to the next start of Windows like one in use.
  WriteFileAttributes(path, kAttributeNormal);
  if (RemoveFile(path)) return;
  // Still there: in use (a running program, a loaded library). Windows removes it when it
  // next starts.
  u32 attributes = 0;
  if (ReadFileAttributes(path, &attributes) && DeleteAtRestart(*run, path))
    run->restartNeeded = true;
}

void RemoveInstalledFiles(UninstallRun* run) {
  ForEachFileRecordNewestFirst(run->log, RemoveRecordedFile, run);
}

}  // namespace lading
