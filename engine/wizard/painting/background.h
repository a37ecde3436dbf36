// The full-screen background window: a solid colour or a vertical gradient, the background
// picture, and the title with its shadow, composed off-screen so that windows moved over it
// do not make it flicker.
#pragma once

#include "platform/types.h"
#include "wizard/painting/dib.h"
#include "wizard/painting/placement.h"

namespace lading {

struct BackgroundFill {
  u32 flags;         // the settings flags: GradientBackground and the picture's placement
  u32 start, end;    // the solid colour or the gradient's top colour; its bottom colour
  bool rowByRow;     // the gradient one solid row at a time instead of dithered bands
};

// WM_PAINT of the main window in full-screen mode, from the package's settings, picture,
// title text and title style.
void PaintBackground(void* window);

// The three steps of a background, on any device context.
void FillBackground(void* dc, const BackgroundFill& fill, const Box& client, const Box& paint);
// `offScreen`: `dc` holds a memory bitmap, whose pixels a tiling may copy.
void DrawBackgroundPicture(void* dc, const DibView& picture, const Box& client, u32 flags,
                           bool offScreen);
// `style` is a title style record of at least kTitleStyleSize bytes; the title is drawn
// within 14 pixels of the edges of a screen of `screenWidth` x `screenHeight`.
void DrawTitle(void* dc, const char* text, const u8* style, i32 screenWidth, i32 screenHeight);

// Whether the gradient on `dc` is filled row by row: on displays of 256 colours or fewer,
// where Windows dithers each solid brush itself, and on Windows NT 4.0.
bool GradientRowByRow(void* dc);

}  // namespace lading
