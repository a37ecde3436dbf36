// Downloading comes with its own change; until then no entry is queued and there is nothing
// to release.
#include "install/downloads.h"

namespace lading {

void QueueDownload(const u8*) {}
void CloseDownloadQueue() {}
void ReleaseDownloader() {}

}  // namespace lading
