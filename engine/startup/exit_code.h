// The exit code of a run, in the engine's own convention or, with /E, in the convention of the
// Windows Installer that deployment tools (winget, SCCM, Intune) read.
#pragma once

#include "platform/types.h"

namespace lading {

// What the main flow itself decided, beside the installation's outcome.
constexpr i32 kRunCompleted = 0;
constexpr i32 kRunPackageUnusable = -1;   // package missing or rejected, or no main window
constexpr i32 kRunAnotherInstance = -3;   // another instance of the same setup file was found

// Installer exit codes (winerror.h).
constexpr i32 kExitDiskFull = 112;             // ERROR_DISK_FULL
constexpr i32 kExitUserCancelled = 1602;       // ERROR_INSTALL_USEREXIT
constexpr i32 kExitFailure = 1603;             // ERROR_INSTALL_FAILURE
constexpr i32 kExitAlreadyRunning = 1618;      // ERROR_INSTALL_ALREADY_RUNNING
constexpr i32 kExitPackageInvalid = 1620;      // ERROR_INSTALL_PACKAGE_INVALID
constexpr i32 kExitRestartStarted = 1641;      // ERROR_SUCCESS_REBOOT_INITIATED
constexpr i32 kExitRestartRequired = 3010;     // ERROR_SUCCESS_REBOOT_REQUIRED

// The exit code for the main flow's `result`, the installation's `outcome`, `restartNeeded`
// (0, 1, or 16 when the restart was accepted) and `aborted` (the user cancelled the wizard,
// perhaps before anything was installed). The engine's convention: -1 for an unusable
// package, otherwise the outcome, and -2 whenever a restart is pending; another instance ends
// with 0. The installer convention tells failures from a pending restart: a failure is never
// reported with a success code such as 3010.
i32 SetupExitCode(i32 result, i32 outcome, i32 restartNeeded, bool aborted, bool installerCodes);

}  // namespace lading
