// What the extraction loop reports while it works: the percentage done and the file being
// written. The percentage is kept in gState.progressPercent; while the progress page is shown
// its percentage label (1010), progress bar (1009) and file label (1008) show both.
#pragma once

#include "platform/types.h"

namespace lading {

// Remembers `percent` (values above 100 count as 100) as the current percentage, shown on the
// progress page as "N%" and as the bar's position.
void SetProgress(u32 percent);

// Names the file being written on the progress page, shortened to about 30 characters. Does
// nothing while no progress page is open.
void ShowCurrentFile(const char* path);

// Brings the progress page's controls up to date with the two calls above; the message pump
// calls it, and so does anything that is about to wait for the user.
void ShowProgressOnPage();

// Shortens `path` in place to about `limit` characters by replacing whole middle folders with
// "...": C:\Program Files\Vendor\App\Sub\file.dll becomes C:\Program Files\...\file.dll.
// `capacity` is the buffer's size; the result always fits.
void ShortenPath(char* path, u32 limit, u32 capacity);

// The progress page's texts while files are fetched from the download location (5.4 in the
// banner's subtitle, 5.5 in paragraph 1001), and the file phase's texts (5.1, 5.3) after it.
// They reach the controls through the writer that the wizard gives; nothing without one.
void ShowDownloadTexts();
void ShowFileTexts();

// How the wizard shows a text (with its markup) in control `id` of `window`.
using PageTextWriter = void (*)(void* window, i32 id, const char* text);
void SetPageTextWriter(PageTextWriter writer);

// The controls of the progress page, drawn by the Windows side; nothing natively.
void ShowPercentOnPage(void* page, u32 percent);
void ShowFileOnPage(void* page, const char* shortenedPath);

}  // namespace lading
