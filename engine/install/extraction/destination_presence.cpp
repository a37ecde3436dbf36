/*
 * Sorts a failed attribute read into Absent, Present or Unknown by its Windows error, and reports
 * an Unknown look-up as outcome 1000 with that error kept in the install state.
 */
#include "install/extraction/destination_presence.h"

#include "core/install_state.h"
#include "core/outcome.h"
#include "install/extraction/extract_work_file.h"
#include "platform/file.h"

namespace lading {

Presence LookUpPresence(const char* path, u32* error) {
  *error = 0;
  u32 attributes = 0;
  if (ReadFileAttributes(path, &attributes)) return Presence::Present;
  u32 failure = LastFileError();
  switch (failure) {
    case file_error::kFileNotFound:
    case file_error::kPathNotFound:
      return Presence::Absent;
    case file_error::kAccessDenied:
    case file_error::kSharingViolation:
    case file_error::kLockViolation:
      return Presence::Present;
    // Only this branch leaves `error` nonzero; every other return keeps the 0 set on entry.
    default:
      *error = failure;
      return Presence::Unknown;
  }
}

void FailPresenceLookUp(const char* path, u32 error) {
  gState.systemErrorCode = error;
  SetOutcome(kOutcomeWindowsError, path);
}

}  // namespace lading
