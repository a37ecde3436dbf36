// Fetching one resource over the internet through the system's WinINet, which is loaded when
// the first piece is fetched this way and kept until ReleaseDownloader.
#pragma once

#include "platform/types.h"

namespace lading {

// Stores the resource at `address` in the file `target` (created or truncated), moving the
// progress from `from` towards `to` as `expectedLength` bytes arrive, and pumping window
// messages after every block so that Cancel can end it. True only when the whole resource was
// stored; a failure or a cancellation may leave part of it in `target`.
bool DownloadOverInternet(const char* address, const char* target, u32 expectedLength, u32 from,
                          u32 to);

// Closes the internet session and unloads WinINet; the next download binds again. Asked for
// while a download is running (Cancel pumped from inside it), it happens when that download
// returns: the download still calls into the library.
void ReleaseDownloader();

}  // namespace lading
