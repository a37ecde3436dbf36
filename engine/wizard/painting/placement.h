// Where the wizard's pictures, frames and etched lines go, and in which colours: plain
// arithmetic on rectangles, so that every alignment rule is checked without a display.
#pragma once

#include "platform/types.h"

namespace lading {

struct Box {
  i32 left, top, right, bottom;
};
struct Strip {  // a filled rectangle given as position and size, as FillSolid takes it
  i32 x, y, width, height;
  u32 colour;
};

// The top-left corner of a background picture of `width` x `height` at natural size in
// `client`, by the settings flags (centre or right horizontally, centre or bottom vertically;
// right wins over centre, bottom over centre).
struct Corner {
  i32 x, y;
};
Corner PlaceBackgroundPicture(u32 settingsFlags, const Box& client, i32 width, i32 height);

// The rectangle of the banner bitmap (`width` x `height`) in a banner client of `clientWidth` x
// `clientHeight`, by the page layout flags (centred vertically, aligned right).
Box PlaceBannerBitmap(u32 layoutFlags, i32 clientWidth, i32 clientHeight, i32 width, i32 height);
// The rectangle of the side bitmap: at (0, 0) clipped to the client, or centred unclipped.
Box PlaceSideBitmap(u32 layoutFlags, i32 clientWidth, i32 clientHeight, i32 width, i32 height);

// The rectangles an etched line is drawn in: the banner's bottom two rows, the side panel's
// right two columns, the button bar's top two rows.
Box BannerLineBox(i32 clientWidth, i32 clientHeight);
Box SideLineBox(i32 clientWidth, i32 clientHeight);
Box ButtonBarLineBox(i32 clientWidth);

// The two colours of frames and lines on a panel of `panelColour`: the system's shadow and
// highlight when the panel takes the system colour, else the panel colour halved and white.
struct LineColours {
  u32 dark, light;
};
LineColours LineColoursOf(u32 panelColour, u32 systemShadow, u32 systemHighlight);

// A sunken frame on the edges of `box`: two dark strips (top, left) then two light (bottom,
// right).
void SunkenFrameStrips(const Box& box, const LineColours& colours, Strip strips[4]);
// An etched line in `box`: a dark then a light column when the box is two pixels wide, else a
// dark top row and a light bottom row.
void EtchedLineStrips(const Box& box, const LineColours& colours, Strip strips[2]);

}  // namespace lading
