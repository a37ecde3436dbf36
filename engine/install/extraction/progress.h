// Percentages of the extraction loop and the shortened file name of the progress page.
#pragma once

#include "platform/types.h"

namespace lading {

// The percentage at which entry `index` (0-based) of `count` ends: (index + 1) * 100 / count.
u32 EntryEndPercent(i32 index, u32 count);

// Shortens `path` in place to about `limit` characters by replacing whole middle folders with
// "...": C:\Program Files\Vendor\App\Sub\file.dll becomes C:\Program Files\...\file.dll.
// `capacity` is the buffer's size; the result always fits.
void ShortenPath(char* path, u32 limit, u32 capacity);

}  // namespace lading
