// The checks before the first byte is copied, and the scan of the file table that prepares
// each entry for this Windows.
#pragma once

#include "platform/types.h"

namespace lading {

// Steps before the package source is opened: resets the extraction position (entryIndex -1,
// currentEntry the first entry) and the outcome, checks the required file (outcome 35), the
// folder and the disk space unless the folder page already did (outcomes 5, -1, 11, 10),
// removes installations in other languages when the settings ask for it, scans the file table
// and closes the download queue when downloads are needed. False with outcomeCode set when
// the installation cannot begin.
bool RunPreInstallationChecks();

// The scan of the current FileTable before copying: entries that do not apply to this Windows
// lose ReplaceAtOnce, ScreenSaver, SelfRegister and their run-after bits; an existing file
// that the version test keeps gives its entry OnlyIfAbsent; entries to be downloaded are
// queued and set downloadsNeeded.
void ScanFileTable();

}  // namespace lading
