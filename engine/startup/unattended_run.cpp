/*
 * Opens, fills and closes the /L log and carries /I into the package's folders. StartUnattendedRun
 * runs once the command line is parsed; ApplyFolderOverride needs the loaded package's folder
 * buffers; EndSetupLog writes the closing lines last.
 */
#include "startup/unattended_run.h"

#include "core/install_state.h"
#include "messages/failure_report.h"
#include "messages/setup_log.h"
#include "platform/text.h"

namespace lading {

void StartSetupLog() {
  OpenSetupLog();
  LogLine("setup: ", gState.sourcePath ? gState.sourcePath : "");
}

void StartUnattendedRun() {
  if (gState.unattendedMode != kInteractive) gState.launchApplication = false;
  StartSetupLog();
}

void ApplyFolderOverride() {
  // Without /I, or before a package gave an install folder, every folder stays as loaded.
  if (!gState.folderOverride[0] || !gState.installFolder) return;
  for (u32 group = 0; group < gState.languageCount; ++group)
    if (gState.languageFolders[group])
      CopyText(gState.languageFolders[group], gState.folderOverride, kPathCapacity);
  CopyText(gState.installFolder, gState.folderOverride, kPathCapacity);
}

void EndSetupLog(i32 exitCode) {
  if (gState.installFolder) LogLine("folder: ", gState.installFolder);
  LogNumber("outcome: ", gState.outcomeCode);
  if (gState.outcomeCode != 0) {
    char report[kFailureReportSize];
    LogLine("report: ", ComposeFailureReport(report));
  }
  LogNumber("restart: ", gState.restartNeeded);
  LogNumber("exit code: ", exitCode);
  CloseSetupLog();
}

}  // namespace lading
