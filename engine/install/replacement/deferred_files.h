// The work files that wait until every file has been written: system-folder files and files
// to be registered (StatusDeferred, with the work file in the entry's tempPath).
#pragma once

namespace lading {

// Puts every deferred work file in place, in table order: at the next start of Windows when
// the destination is in use, else now (ReplaceNow); then sets its read-only attribute, counts
// a shared file, installs a font and registers a component as the entry asks. A file that
// cannot be placed sets outcome 22 naming it; the deferred files after it are deleted.
// Afterwards no entry has a tempPath.
void CompleteDeferredFiles();

// Deletes every deferred work file and forgets the entries' tempPath values.
void DiscardTemporaryFiles();

}  // namespace lading
