// The end of an installation, successful or not, and its abandonment.
#pragma once

namespace lading {

// Called once when the extraction loop has no work left. Puts the deferred files in place (or
// discards them after a failure), closes the package source, and for a successful
// installation writes the uninstall log and Uninstall key, makes the shortcuts, records the
// folder, applies the INI, registry and file edits and runs the first phase of programs.
// Then moves the wizard to the finish page (unless a page is forced) and clears copyStarted.
// The outcome stays in gState.outcomeCode.
void FinishInstallation();

// Called when copying is abandoned (cancelled, or the package data cannot be read): closes the
// package source, releases the downloader, deletes the deferred work files and clears
// copyStarted. Nothing is recorded for the uninstaller.
void AbortInstallation();

}  // namespace lading
