/*
 * Makes and selects palettes for displays of 8 bits or fewer per pixel: the picture's own 256
 * colours for an 8-bit DIB, or else the system halftone palette. ChoosePalette selects the palette
 * as a foreground palette into the window's context and into an optional memory context, and
 * realizes it. ReleasePalette, given the same contexts and result, puts the previous palettes back
 * and then deletes the palette.
 */
#include <windows.h>

#include "wizard/painting/palette.h"

namespace lading {

void* PaletteFromDib(void* dc, const DibView& picture) {
  struct {
    WORD version, count;
    PALETTEENTRY entries[kPaletteSize];
  } logical;
  // `logical` is laid out as a LOGPALETTE with room for 256 entries. Only an 8-bit picture fills
  // it, and 0x300 is the version GDI takes.
  if (!PaletteEntriesOf(picture, reinterpret_cast<u8*>(logical.entries))) return nullptr;
  logical.version = 0x300;
  logical.count = kPaletteSize;
  HDC device = static_cast<HDC>(dc);
  // On a real palette device the first and last ten entries are the static colours; taking
  // them from the system palette keeps the rest of the screen in its colours.
  if (GetDeviceCaps(device, PLANES) * GetDeviceCaps(device, BITSPIXEL) == 8 &&
      (GetDeviceCaps(device, RASTERCAPS) & RC_PALETTE)) {
    GetSystemPaletteEntries(device, 0, 10, logical.entries);
    GetSystemPaletteEntries(device, kPaletteSize - 10, 10, logical.entries + kPaletteSize - 10);
  }
  return CreatePalette(reinterpret_cast<LOGPALETTE*>(&logical));
}

ChosenPalette ChoosePalette(void* dc, void* memoryDc, const DibView* picture) {
  ChosenPalette chosen = {};
  HDC device = static_cast<HDC>(dc);
  if (!DisplayNeedsPalette(GetDeviceCaps(device, PLANES), GetDeviceCaps(device, BITSPIXEL)))
    return chosen;
  if (picture) chosen.palette = PaletteFromDib(dc, *picture);
  // A picture that is not 8-bit, or that has no palette made for it, falls back to the halftone
  // palette.
  if (!chosen.palette) chosen.palette = CreateHalftonePalette(device);
  if (!chosen.palette) return chosen;
  HPALETTE palette = static_cast<HPALETTE>(chosen.palette);
  chosen.previous = SelectPalette(device, palette, FALSE);
  RealizePalette(device);
  if (memoryDc) {
    chosen.previousInMemory = SelectPalette(static_cast<HDC>(memoryDc), palette, FALSE);
    RealizePalette(static_cast<HDC>(memoryDc));
  }
  return chosen;
}

void ReleasePalette(void* dc, void* memoryDc, const ChosenPalette& chosen) {
  if (!chosen.palette) return;
  // The previous palettes go back first, so the palette is no longer selected in any context when
  // it is deleted.
  if (memoryDc) SelectPalette(static_cast<HDC>(memoryDc), static_cast<HPALETTE>(chosen.previousInMemory), TRUE);
  SelectPalette(static_cast<HDC>(dc), static_cast<HPALETTE>(chosen.previous), TRUE);
  DeleteObject(static_cast<HPALETTE>(chosen.palette));
}

}  // namespace lading
