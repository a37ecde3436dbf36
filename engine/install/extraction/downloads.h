#pragma once

#include "platform/types.h"

namespace lading {

// Puts the entry into the download queue (once).
void QueueDownload(const u8* entry);
// Ends the queue after the last entry was queued, ready for the download phase.
void CloseDownloadQueue();
// Closes the internet session and unloads the library.
void ReleaseDownloader();

}  // namespace lading
