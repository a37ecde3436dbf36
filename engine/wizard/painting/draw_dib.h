// A checked picture copied to a device context.
#pragma once

#include "wizard/painting/dib.h"

namespace lading {

// Copies `picture` whole into the rectangle at (x, y) of `width` x `height` (StretchDIBits,
// DIB_RGB_COLORS, SRCCOPY).
void DrawDib(void* dc, const DibView& picture, i32 x, i32 y, i32 width, i32 height);

}  // namespace lading
