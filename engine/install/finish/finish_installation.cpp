#include "install/finish/finish_installation.h"

#include "install/replacement/deferred_files.h"
#include "install/extraction/internet_download.h"
#include "core/page_sequence.h"
#include "install/integration/run_programs.h"
#include "install/integration/shortcuts.h"
#include "install/integration/system_edits.h"
#include "install/finish/uninstall_log.h"
#include "install/finish/uninstall_registration.h"
#include "platform/file.h"
#include "core/install_state.h"
#include "core/paths.h"
#include "core/outcome.h"

namespace lading {
namespace {

void CloseSource() {
  CloseFile(&gState.sourceFile);
  ReleaseDownloader();
}

// The system changes after the files: not for a package that only shows a page.
void ApplySystemChanges() {
  if (gState.singlePagePackage) return;
  RemoveBackslash(gState.installFolder);
  RecordInstallFolder();
  ApplyIniEntries();
  ApplyRegistryEntries();
  ApplyFileEdits();
  AddBackslash(gState.installFolder);
}

}  // namespace

void FinishInstallation() {
  if (gState.outcomeCode != kOutcomeSuccess || !gState.copyStarted)
    DiscardTemporaryFiles();
  else
    CompleteDeferredFiles();
  CloseSource();
  if (gState.outcomeCode == kOutcomeSuccess) {
    if (gState.uninstallerPath && gState.uninstallerPath[0])
      WriteUninstallLog();
    else
      CreateShortcuts(InvalidFile());
  }
  // A log that could not be written ends the installation as a failed one ends.
  if (gState.outcomeCode == 0) {
    ApplySystemChanges();
    RunAfterInstall(RunAfterFilesInstalled, kRunAnyKind, kRunNormalMode);
  }
  if (gState.forcedPage == 0xFFFF) GoToPage(kFinishPage);
  gState.copyStarted = false;
}

void AbortInstallation() {
  CloseSource();
  DiscardTemporaryFiles();
  gState.copyStarted = false;
}

}  // namespace lading
