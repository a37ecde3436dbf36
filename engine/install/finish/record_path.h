// How an installed path becomes the folder and name of its uninstall-log record, and whether
// the uninstaller would accept that record (the rule of formats/recorded_path.h, which the
// uninstaller's reader applies too).
#pragma once

#include "platform/types.h"

namespace lading {

// Splits `path` into the folder and name of its record: the folder relative to
// `uninstallerFolder` (which ends with "\") when the path lies in or below it, else absolute.
// `folder` and `name` hold kPathCapacity bytes each.
void SplitRecordPath(const char* path, const char* uninstallerFolder, char* folder, char* name);

// Splits `path` against gState.uninstallerFolder as the log records it; false when the
// uninstaller would read that record as damaged (and so remove nothing at all).
bool SplitRecordable(const char* path, char* folder, char* name);

// SplitRecordable without keeping the parts.
bool IsRecordableDestination(const char* path);

}  // namespace lading
