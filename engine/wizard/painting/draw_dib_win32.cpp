/*
 * Copies the whole checked DIB, stretched to the given rectangle, through StretchDIBits, which
 * reads the colour table from the view's header.
 */
#include <windows.h>

#include "wizard/painting/draw_dib.h"

namespace lading {

void DrawDib(void* dc, const DibView& picture, i32 x, i32 y, i32 width, i32 height) {
  StretchDIBits(static_cast<HDC>(dc), x, y, width, height, 0, 0, picture.width, picture.height,
                picture.bits, reinterpret_cast<const BITMAPINFO*>(picture.info), DIB_RGB_COLORS,
                SRCCOPY);
}

}  // namespace lading
