// This engine fetches nothing from a download location: no entry is queued (an entry marked for
// download fails in the extraction loop with outcome 31) and there is nothing to release.
#include "install/extraction/downloads.h"

namespace lading {

void QueueDownload(const u8*) {}
void CloseDownloadQueue() {}
void ReleaseDownloader() {}

}  // namespace lading
