// Percentages of the extraction loop.
#pragma once

#include "platform/types.h"

namespace lading {

// The percentage at which entry `index` (0-based) of `count` ends: (index + 1) * 100 / count.
u32 EntryEndPercent(i32 index, u32 count);

}  // namespace lading
