// Replacing a file now. Windows offers no call that replaces an existing file by another in
// one step on every version (MoveFileEx is missing on 9x), so the old file is deleted and the
// work file renamed; a file that cannot be deleted is compared, and replaced at the next start
// of Windows when it differs.
#include "install/replacement/replace_now.h"

#include "package/entry_fields.h"
#include "install/replacement/file_compare.h"
#include "install/replacement/replace_at_restart.h"
#include "platform/file.h"
#include "core/install_state.h"

namespace lading {
namespace {

void SetRestartNeeded() {
  if (gState.restartNeeded == 0) gState.restartNeeded = 1;
}

// Renames the work file to the destination after the old file was deleted. When that fails
// the work file is the only copy left of either file: it stays under its own name, which no
// later run takes over (work-file names never reuse an existing file), and the caller is told
// not to delete it.
bool MoveIntoFreedPlace(char* workFile, const char* destination) {
  if (RenameFile(workFile, destination)) return true;
  workFile[0] = 0;
  return false;
}

}  // namespace

bool IsAccessDeniedError(u32 error) {
  return error == file_error::kAccessDenied || error == file_error::kSharingViolation ||
         error == file_error::kLockViolation;
}

// On entry gState.workPath holds the destination and `workFile` the verified new file beside
// it. On exit the entry's status says where the file is; see replace_now.h for `workFile`.
void ReplaceNow(u8* entry, char* workFile) {
  const char* destination = gState.workPath;
  SetFileEntryStatus(entry, StatusFailed);
  // Most destinations are new. The rename never replaces anything, so trying it first
  // settles that case in one call; looking a missing name up first would cost a read of the
  // whole folder on file systems that match names without regard to case.
  if (RenameFile(workFile, destination)) {
    SetFileEntryStatus(entry, StatusNew);
    return;
  }
  u32 attributes = 0;
  bool present = ReadFileAttributes(destination, &attributes);
  if (!present) {
    u32 error = LastFileError();
    if (error == file_error::kFileNotFound || error == file_error::kPathNotFound) {
      // Nothing is there, yet the rename failed: a delete would only fail the same way.
      return;
    }
  }
  if (present && (attributes & kAttributeReadOnly) && !(attributes & kAttributeDirectory)) {
    // A read-only file cannot be deleted as it is; it stays read-only after the replacement.
    // Clearing it also clears hidden and system, so a file that stays (its delete failed)
    // gets all of its attributes back.
    WriteFileAttributes(destination, kAttributeNormal);
    if (!RemoveFile(destination)) {
      WriteFileAttributes(destination, attributes);
      CompareWithExisting(entry, workFile);
      return;
    }
    if (!MoveIntoFreedPlace(workFile, destination)) return;
    WriteFileAttributes(destination, kAttributeReadOnly);
    SetFileEntryStatus(entry, StatusReplaced);
    return;
  }
  if (RemoveFile(destination)) {
    if (MoveIntoFreedPlace(workFile, destination))
      SetFileEntryStatus(entry, StatusReplaced);
    return;
  }
  if (IsAccessDeniedError(LastFileError())) {
    CompareWithExisting(entry, workFile);
    return;
  }
  // Nothing was there to delete. A failed rename loses nothing: the caller deletes the work
  // file and reports the destination.
  if (RenameFile(workFile, destination)) SetFileEntryStatus(entry, StatusNew);
}

void CompareWithExisting(u8* entry, const char* workFile) {
  const char* destination = gState.workPath;
  if (FilesAreIdentical(destination, workFile, FileEntrySize(entry))) {
    RemoveFile(workFile);
    SetFileEntryStatus(entry, StatusReplaced);
    return;
  }
  if (ReplaceAtRestart(destination, workFile)) {
    SetRestartNeeded();
    SetFileEntryStatus(entry, StatusAtRestart);
  }
}

}  // namespace lading
