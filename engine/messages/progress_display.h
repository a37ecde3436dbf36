// What the extraction loop reports while it works: the percentage done and the file being
// written. The percentage is kept in gState.progressPercent for the progress page to draw.
#pragma once

#include "platform/types.h"

namespace lading {

// Remembers `percent` (values above 100 count as 100) as the current percentage.
void SetProgress(u32 percent);

// Names the file being written on the progress page, shortened to about 30 characters. Does
// nothing while no progress page is open.
void ShowCurrentFile(const char* path);

}  // namespace lading
