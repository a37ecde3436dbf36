// How installation records a failure: the outcome and the file the message names. An outcome
// is the index of the message in text section 7 that explains it, except kOutcomeWindowsError,
// whose text the system gives for the saved error code; 0 is success. Every outcome code of
// the engine is named here and only here.
#pragma once

#include "platform/types.h"

namespace lading {

enum Outcome : i32 {
  kOutcomeFolderDeclined = -1,  // the user declined to create the folder (no message)
  kOutcomeSuccess = 0,
  kOutcomeBadFolder = 5,          // invalid destination folder
  kOutcomeInUse = 10,             // a file is in use
  kOutcomeDiskFull = 11,          // not enough disk space for the installation
  kOutcomeNoMemory = 12,          // out of memory
  kOutcomeCancelled = 15,         // setup did not complete: the user cancelled
  kOutcomeCannotOpen = 16,        // cannot open a file
  kOutcomeCannotCreate = 17,      // cannot create a file
  kOutcomeUnreadable = 18,        // a file is corrupt or cannot be read
  kOutcomeCannotWrite = 19,       // cannot write a file
  kOutcomeDiskFullWriting = 20,   // the disk filled up while a file was written
  kOutcomeChecksumError = 21,     // a file's data failed its checksum
  kOutcomeAccessDenied = 22,      // access to a file denied; a file could not be replaced
  kOutcomeInvalidData = 31,       // the package or a file holds invalid data
  kOutcomeRequiredFileMissing = 35,
  kOutcomeWindowsError = 1000     // text from the system for gState.systemErrorCode
};

// Sets gState.outcomeCode and, when `path` is not null, names it in currentFilePath.
void SetOutcome(i32 outcome, const char* path);
// True when the user cancelled the installation. The progress page's Cancel abandons it
// (outcome 15) and moves the wizard on to the finish page, which replaces the PageResult 2 that
// a cancellation leaves otherwise; a read that pumped the click must stop either way.
bool UserCancelled();
// Copies `path` into currentFilePath, the file that a failure message names.
void NameCurrentFile(const char* path);

}  // namespace lading
