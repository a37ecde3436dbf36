// The colours of the full-screen background's vertical gradient: a quadratic ramp from the
// start colour at the top to the end colour at the bottom, and the ordered dither that lets
// deep displays fill it in bands of eight rows with one pattern brush each.
#pragma once

#include "platform/types.h"

namespace lading {

constexpr i32 kGradientBandRows = 8;

// The colour (0x00BBGGRR) of row `row` of a client area `height` rows high: per channel
// S + row * row * (E - S) / (height * height), truncated, kept to eight bits.
u32 RampColour(u32 start, u32 end, i32 row, i32 height);

// The eight colours of the band starting at row `bandTop`: colour i is the ramp colour of row
// min(height, bandTop + 8 * i).
void BandColours(u32 start, u32 end, i32 bandTop, i32 height, u32 colours[8]);

// The pixel rows of the band's 8 x 8, 24-bit pattern in storage order (blue, green, red per
// pixel; rows of 24 bytes need no padding): pixel k takes colour DitherIndex(k).
void FillBandPattern(const u32 colours[8], u8 pixels[8 * 8 * 3]);
u32 DitherIndex(u32 pixel);

}  // namespace lading
