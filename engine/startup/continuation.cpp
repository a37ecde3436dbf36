/*
 * Finds file entries that wait for the restart, leaves one relaunch copy when any exists, and runs
 * their actions once Windows starts that copy.
 */
#include "startup/continuation.h"

#include "core/install_state.h"
#include "install/integration/run_programs.h"
#include "package/file_entry.h"
#include "startup/relaunch_copy.h"

namespace lading {

bool RunsInContinuation(u32 flags) {
  // Entries in RunAtSetupEnd or any later phase always qualify. An earlier phase qualifies only
  // with RunAfterRestart, and RunNever never does.
  u32 phase = flags & RunPhaseBits;
  return phase >= RunAtSetupEnd || (phase != RunNever && (flags & RunAfterRestart));
}

void PrepareContinuation() {
  FileTableWalk walk = WalkCurrentFileTable();
  while (const u8* entry = NextFileEntry(&walk)) {
    if (RunsInContinuation(FileEntryFlags(entry))) {
      RelaunchCopy(RelaunchForm::AfterRestart);
      return;
    }
  }
}

void RunContinuationActions() {
  RunAfterInstall(RunAfterFilesInstalled, kRunAnyKind, kRunContinuationMode);
  RunAfterInstall(RunOnFinishPage, kRunAnyKind, kRunContinuationMode);
  RunAfterInstall(RunAtSetupEnd, kRunAnyKind, kRunContinuationMode);
  if (gState.launchApplication)
    RunAfterInstall(RunOnRequest, kRunProgramsOnlyKind, kRunContinuationMode);
}

}  // namespace lading
