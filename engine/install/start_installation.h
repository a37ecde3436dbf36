// The checks before the first byte is copied. The extraction loop's StartInstallation calls
// RunPreInstallationChecks and, when it passes, opens the package source at the start of the
// payload (outcome 16 naming sourcePath when it cannot) and sets copyStarted.
#pragma once

#include "platform/types.h"

namespace lading {

// Everything before the first file is copied: the checks of RunPreInstallationChecks, then the
// package source opened as gState.sourceFile at payload offset 0 (outcome 16 naming the
// package when it cannot be) and copyStarted set. False with outcomeCode set when the
// installation cannot begin.
bool StartInstallation();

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

// True when the package names no required file, or something matches its expanded text, or
// the check already passed (requiredFileChecked).
bool CheckRequiredFile();

}  // namespace lading
