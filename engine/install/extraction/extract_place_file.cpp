#include "install/extraction/extract_place_file.h"

#include "install/integration/component_registration.h"
#include "install/replacement/deferred_work_files.h"
#include "install/extraction/destination_path.h"
#include "install/extraction/file_lock.h"
#include "package/entry_fields.h"
#include "install/extraction/extract_rules.h"
#include "install/extraction/extract_work_file.h"
#include "package/file_entry.h"
#include "core/outcome.h"
#include "install/replacement/replace_at_restart.h"
#include "install/replacement/replace_now.h"
#include "platform/file.h"
#include "core/install_state.h"

namespace lading {

// On entry the work file is verified and closed. On exit see extract_place_file.h.
bool PlaceWorkFile(u8* entry, bool inUse) {
  const char* destination = gState.workPath;
  DestinationKind kind = FileEntryDestinationKind(entry);
  u32 flags = FileEntryFlags(entry);
  // Windows holds an installed font open; once it forgets the old font the file may be free.
  if (kind == DestinationFonts && FileExists(destination)) {
    RemoveFont(destination);
    inUse = IsFileLocked(destination);
  }
  if (IsDeferredUntilAllFiles(kind, flags)) {
    if (!AttachDeferredWorkFile(entry, gState.tempFilePath)) {
      SetOutcome(kOutcomeNoMemory, nullptr);
      return false;
    }
    SetFileEntryStatus(entry, StatusDeferred);
    return true;
  }
  if (inUse) {
    SetFileEntryStatus(entry, StatusFailed);
    if (ReplaceAtRestart(destination, gState.tempFilePath)) {
      if (gState.restartNeeded == 0) gState.restartNeeded = 1;
      SetFileEntryStatus(entry, StatusAtRestart);
    }
  } else {
    ReplaceNow(entry, gState.tempFilePath);
  }
  EntryStatus status = FileEntryStatus(entry);
  if (status == StatusFailed) {
    SetOutcome(kOutcomeAccessDenied, destination);
    return false;
  }
  if (FileEntryFileOptions(entry) & ReadOnlyAfterInstall) {
    // A file waiting for the restart takes its attribute with it when Windows moves it.
    bool waits = status == StatusAtRestart;
    WriteFileAttributes(waits ? gState.tempFilePath : destination, kAttributeReadOnly);
  }
  return true;
}

}  // namespace lading
