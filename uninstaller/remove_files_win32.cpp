// Installed files (section 0x1235): each recorded file is deleted, after its shared count,
// its registration and its font have been taken care of. Records that name a folder are left
// to remove_folders_win32.cpp, and no file is ever deleted that a record does not name.
#include <windows.h>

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
  HKEY key;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSharedDllsKey, 0, KEY_QUERY_VALUE | KEY_SET_VALUE,
                    &key) != ERROR_SUCCESS)
    return false;
  BYTE count[4] = {0, 0, 0, 0};
  DWORD size = sizeof count;
  DWORD type = 0;
  bool read = RegQueryValueExA(key, path, nullptr, &type, count, &size) == ERROR_SUCCESS;
  bool removeFile = false;
  switch (DecideSharedCount(read, size, ReadU32(count))) {
    case SharedCountAction::Decrement:
      WriteU32(count, ReadU32(count) - 1);
      RegSetValueExA(key, path, 0, type, count, sizeof count);
      break;
    case SharedCountAction::RemoveFile:
      removeFile = RegDeleteValueA(key, path) == ERROR_SUCCESS;
      break;
    default:
      break;
  }
  RegCloseKey(key);
  return removeFile;
}

void RemoveRecordedFile(void* context, const FileRecord& record) {
  UninstallRun* run = static_cast<UninstallRun*>(context);
  char path[kPathCapacity];
  if (!RecordFullPath(*run, record, path)) return;
  // The setup records the uninstaller like any file it wrote; it deletes itself at the end.
  if (IsOwnFile(*run, path)) return;
  DWORD attributes = GetFileAttributesA(path);
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return;
  // The count goes down even when the file is already gone: it counted this installation.
  if ((record.flags & FileRecordShared) && !ReleaseSharedFile(path)) return;
  if (attributes == INVALID_FILE_ATTRIBUTES) return;
  if (record.flags & FileRecordSelfRegistered) UnregisterComponent(path);
  if (record.flags & FileRecordFont) RemoveFontRegistration(run, path);
  DeleteRecordedFile(run, path);
}

}  // namespace

void DeleteRecordedFile(UninstallRun* run, const char* path) {
  SetFileAttributesA(path, FILE_ATTRIBUTE_NORMAL);
  if (DeleteFileA(path)) return;
  // Still there: in use (a running program, a loaded library). Windows removes it when it
  // next starts.
  if (GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES && DeleteAtRestart(*run, path))
    run->restartNeeded = true;
}

void RemoveInstalledFiles(UninstallRun* run) {
  ForEachFileRecordNewestFirst(run->log, RemoveRecordedFile, run);
}

}  // namespace lading
