#include "wizard/painting/gradient.h"

namespace lading {
namespace {

// Ordered dither: neighbouring pixels take colours several steps apart, so that the eight
// colours of a band blend instead of forming visible stripes.
constexpr u8 kDitherMatrix[64] = {
    0, 3, 1, 4, 2, 5, 3, 6,  7, 4, 6, 3, 5, 2, 4, 1,  2, 5, 3, 6, 4, 7, 5, 0,
    1, 6, 0, 5, 7, 4, 6, 3,  4, 7, 5, 0, 6, 1, 7, 2,  3, 0, 2, 7, 1, 6, 0, 5,
    6, 1, 7, 2, 0, 3, 1, 4,  5, 2, 4, 1, 3, 0, 2, 7};

}  // namespace

u32 RampColour(u32 start, u32 end, i32 row, i32 height) {
  if (height <= 0 || row < 0) return start & 0xFFFFFF;
  if (row > height) row = height;
  // row * row * 255 must stay within 32 bits: exact up to 4,104 rows; a taller area is
  // scaled down, which moves a step by at most a fraction of one colour level.
  u32 r = static_cast<u32>(row), h = static_cast<u32>(height);
  while (h > 4104) r >>= 1, h >>= 1;
  u32 square = r * r, whole = h * h;
  u32 colour = 0;
  for (u32 shift = 0; shift < 24; shift += 8) {
    u32 s = (start >> shift) & 0xFF, e = (end >> shift) & 0xFF;
    // The step is divided as a magnitude, which truncates towards zero for a falling channel.
    u32 step = square * (e > s ? e - s : s - e) / whole;
    u32 value = e > s ? s + step : s - step;
    colour |= (value & 0xFF) << shift;
  }
  return colour;
}

void BandColours(u32 start, u32 end, i32 bandTop, i32 height, u32 colours[8]) {
  for (i32 i = 0; i < 8; ++i) {
    i32 row = bandTop + kGradientBandRows * i;
    colours[i] = RampColour(start, end, row < height ? row : height, height);
  }
}

u32 DitherIndex(u32 pixel) { return kDitherMatrix[pixel & 63]; }

void FillBandPattern(const u32 colours[8], u8 pixels[8 * 8 * 3]) {
  for (u32 k = 0; k < 64; ++k) {
    u32 colour = colours[DitherIndex(k)];
    pixels[3 * k] = static_cast<u8>(colour >> 16);     // blue
    pixels[3 * k + 1] = static_cast<u8>(colour >> 8);  // green
    pixels[3 * k + 2] = static_cast<u8>(colour);       // red
  }
}

}  // namespace lading
