#include "install/replacement/deferred_files.h"

#include "install/integration/component_registration.h"
#include "install/replacement/deferred_work_files.h"
#include "install/extraction/destination_path.h"
#include "install/extraction/file_lock.h"
#include "package/entry_fields.h"
#include "package/file_entry.h"
#include "core/outcome.h"
#include "install/replacement/replace_at_restart.h"
#include "install/replacement/replace_now.h"
#include "install/replacement/shared_count.h"
#include "platform/file.h"
#include "core/install_state.h"

namespace lading {
namespace {

// Deletes the work file unless it was emptied because it holds the only copy of the file.
void DropWorkFile(u8* entry, char* workFile) {
  if (workFile[0]) RemoveFile(workFile);
  ReleaseDeferredWorkFile(entry);
}

// Puts one deferred file in place: at the next start of Windows when the destination is in
// use, else now. True when the file is in place or waits for the restart.
bool PlaceDeferredFile(u8* entry, char* workFile) {
  const char* destination = gState.workPath;
  if (FileExists(destination) && IsFileLocked(destination)) {
    if (!ReplaceAtRestart(destination, workFile)) {
      SetOutcome(kOutcomeAccessDenied, destination);
      return false;
    }
    if (gState.restartNeeded == 0) gState.restartNeeded = 1;
    SetFileEntryStatus(entry, StatusAtRestart);
    return true;
  }
  bool library = IsSelfRegisteringLibrary(entry);
  // The old library's registration would otherwise outlive its file.
  if (library) CallRegistrationEntry(false);
  ReplaceNow(entry, workFile);
  if (FileEntryStatus(entry) != StatusFailed) return true;
  SetOutcome(kOutcomeAccessDenied, destination);
  if (library) CallRegistrationEntry(true);
  return false;
}

// What follows once a deferred file is in place: read-only attribute, shared count, font and
// component registration.
void FinishDeferredFile(u8* entry, char* workFile) {
  const char* destination = gState.workPath;
  EntryStatus status = FileEntryStatus(entry);
  u32 flags = FileEntryFlags(entry);
  DestinationKind kind = FileEntryDestinationKind(entry);
  bool atRestart = status == StatusAtRestart;
  bool placed = status == StatusReplaced || status == StatusNew;
  if (FileEntryFileOptions(entry) & ReadOnlyAfterInstall)
    WriteFileAttributes(atRestart ? workFile : destination, kAttributeReadOnly);
  if (kind != DestinationInstallTree && (flags & SharedFile) && IsInstalledStatus(status))
    CountSharedFile(destination);
  if (kind == DestinationFonts && placed) InstallFont(destination);
  if ((flags & SelfRegister) && (placed || atRestart) && !RegisterComponent(entry)) {
    SetOutcome(kOutcomeAccessDenied, destination);
    if (workFile[0]) RemoveFile(workFile);
  }
}

}  // namespace

// On entry the extraction loop has ended without an outcome and deferred entries hold their
// work files beside their destinations. On exit each of them is in place, waits for the
// restart, or is deleted after the first failure; no entry holds a tempPath.
void CompleteDeferredFiles() {
  FileTableWalk walk = WalkCurrentFileTable();
  while (u8* entry = NextFileEntry(&walk)) {
    char* workFile = DeferredWorkFileOf(entry);
    if (!workFile) continue;
    if (gState.outcomeCode != kOutcomeSuccess) {
      DropWorkFile(entry, workFile);
      continue;
    }
    GetDestinationPath(entry);
    if (!gState.workPath[0] || !PlaceDeferredFile(entry, workFile)) {
      DropWorkFile(entry, workFile);
    } else {
      FinishDeferredFile(entry, workFile);
      ReleaseDeferredWorkFile(entry);
    }
  }
  // Anything attached to an entry outside the current table is abandoned the same way.
  DiscardTemporaryFiles();
}

void DiscardTemporaryFiles() {
  for (u32 i = 0; i < gState.deferredWorkFileSlots; ++i) {
    DeferredWorkFile& slot = gState.deferredWorkFiles[i];
    if (slot.entry && slot.path && slot.path[0]) RemoveFile(slot.path);
  }
  ReleaseAllDeferredWorkFiles();
}

}  // namespace lading
