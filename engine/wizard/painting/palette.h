// Palettes for displays of 256 colours or fewer: the picture's own colours where it has a
// colour table of 8 bits per pixel, else the system's halftone palette.
#pragma once

#include "platform/types.h"
#include "wizard/painting/dib.h"

namespace lading {

constexpr u32 kPaletteSize = 256;
constexpr u8 kNoCollapse = 0x04;  // PC_NOCOLLAPSE

// A display needs a palette when planes x bits per pixel is 8 or less.
bool DisplayNeedsPalette(i32 planes, i32 bitsPerPixel);

// The 256 PALETTEENTRY values (red, green, blue, flags) of an 8-bit picture: entry i from
// colour table entry i (stored blue, green, red), black where the table is shorter; the first
// and last ten entries marked PC_NOCOLLAPSE. False for other bit counts.
bool PaletteEntriesOf(const DibView& picture, u8 entries[kPaletteSize * 4]);

// Chooses, selects (foreground) and realizes a palette for drawing `picture` (may be null)
// into `dc` and, when not null, `memoryDc`; returns what ReleasePalette needs, or null on a
// deep display. PaletteFromDib makes the palette of an 8-bit picture.
struct ChosenPalette {
  void* palette;
  void* previous;
  void* previousInMemory;
};
ChosenPalette ChoosePalette(void* dc, void* memoryDc, const DibView* picture);
void ReleasePalette(void* dc, void* memoryDc, const ChosenPalette& chosen);
void* PaletteFromDib(void* dc, const DibView& picture);

}  // namespace lading
