/*
 * Fills the strip's rectangle, right and bottom edges exclusive, in its colour through an opaque
 * text output with no characters.
 */
#include <windows.h>

#include "wizard/painting/solid_fill.h"

namespace lading {

void FillSolid(void* dc, const Strip& strip) {
  HDC device = static_cast<HDC>(dc);
  RECT r = {strip.x, strip.y, strip.x + strip.width, strip.y + strip.height};
  SetBkColor(device, strip.colour);
  ExtTextOutA(device, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
}

}  // namespace lading
