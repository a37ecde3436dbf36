/*
 * Maps the main flow's result and the installation's outcome to the process exit code, in either
 * the engine's convention or the installer one.
 */
#include "startup/exit_code.h"

#include "core/outcome.h"

namespace lading {

i32 SetupExitCode(i32 result, i32 outcome, i32 restartNeeded, bool aborted, bool installerCodes) {
  constexpr i32 kRestartAccepted = 16;
  if (!installerCodes) {
    if (result == kRunAnotherInstance) return 0;
    if (result == kRunCompleted) result = outcome;
    // A pending restart overrides everything here: result -1 with restartNeeded 1 still gives -2.
    return restartNeeded != 0 ? -2 : result;
  }
  if (result == kRunAnotherInstance) return kExitAlreadyRunning;
  if (result != kRunCompleted) return kExitPackageInvalid;
  switch (outcome) {
    case kOutcomeSuccess:
      if (aborted) return kExitUserCancelled;
      // restartNeeded 16 gives 1641 and 1 gives 3010; a cancel always wins, returning 1602.
      if (restartNeeded == kRestartAccepted) return kExitRestartStarted;
      return restartNeeded != 0 ? kExitRestartRequired : 0;
    case kOutcomeCancelled:
    case kOutcomeFolderDeclined:
      return kExitUserCancelled;
    case kOutcomeDiskFull:
    case kOutcomeDiskFullWriting:
      return kExitDiskFull;
    default:
      return kExitFailure;
  }
}

}  // namespace lading
