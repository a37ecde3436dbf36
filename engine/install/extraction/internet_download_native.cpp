// Native builds have no WinINet: every address that is not a "file://" one fails to download.
#include "install/extraction/internet_download.h"

namespace lading {

bool DownloadOverInternet(const char*, const char*, u32, u32, u32) { return false; }
void ReleaseDownloader() {}

}  // namespace lading
