// Pictures from the package as device-independent bitmaps: a BITMAPINFOHEADER, its colour
// table, then the pixel rows. The package is untrusted, so a picture is used only through a
// view that has been checked to lie wholly inside its record.
#pragma once

#include "platform/types.h"

namespace lading {

constexpr u32 kDibHeaderSize = 40;     // BITMAPINFOHEADER
constexpr u32 kBmpFileHeaderSize = 14;  // BITMAPFILEHEADER before the DIB of a .bmp file
constexpr i32 kLargestPictureSide = 16384;

struct DibView {
  const u8* info;   // the header and its colour table: what StretchDIBits takes as BITMAPINFO
  const u8* bits;   // the pixel rows, bottom row first
  i32 width, height;
  u32 bitCount;
  u32 colourCount;  // entries of 4 bytes (blue, green, red, 0) in the colour table
};

// Entries in the colour table of a DIB with `bitCount` bits per pixel that declares `clrUsed`.
u32 ColourTableEntries(u32 bitCount, u32 clrUsed);

// Checks the DIB in the `size` bytes at `data` and fills `view`. False (and `view` cleared)
// when the header is short or not 40 bytes, a side is not positive or above
// kLargestPictureSide, there is not one plane, the bit count is not 1, 4, 8, 16, 24 or 32,
// the pixels are compressed, or the colour table or the rows run past `size`.
bool ValidateDib(const u8* data, u32 size, DibView* view);

// Bitmap `number` (1 to N) of the page bitmaps record; false for 0, for a number past N and for
// a damaged picture. The record's offsets were checked when it was loaded; the picture is
// bounded by the end of the record.
bool PageBitmap(const u8* record, u32 size, u32 number, DibView* view);

// The DIB of a complete .bmp file (the background picture), after its file header.
bool BmpFilePicture(const u8* file, u32 size, DibView* view);

}  // namespace lading
