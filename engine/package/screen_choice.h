// Which of the background pictures listed in a ScreenSizesChunk suits the screen.
#pragma once

#include "platform/types.h"

namespace lading {

// Index among the `count` (i32 width, i32 height) pairs at `sizes` for a screen of
// `width` x `height`, or -1 when the list is empty.
i32 ChooseScreenSize(const u8* sizes, u32 count, i32 width, i32 height);

}  // namespace lading
