// How installation records a failure: the outcome (a section-7 message index, or 1000 for a
// Windows error) and the file the message names.
#pragma once

#include "platform/types.h"

namespace lading {

constexpr i32 kOutcomeFolderDeclined = -1;
constexpr i32 kOutcomeBadFolder = 5;
constexpr i32 kOutcomeInUse = 10;
constexpr i32 kOutcomeDiskFull = 11;
constexpr i32 kOutcomeCannotOpen = 16;
constexpr i32 kOutcomeDataError = 21;
constexpr i32 kOutcomeAccessDenied = 22;
constexpr i32 kOutcomeRequiredFileMissing = 35;

// Sets gState.outcomeCode and, when `path` is not null, names it in currentFilePath.
void SetOutcome(i32 outcome, const char* path);
// Copies `path` into currentFilePath, the file that a failure message names.
void NameCurrentFile(const char* path);

}  // namespace lading
