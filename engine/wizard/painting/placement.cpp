/*
 * Works out where panel and background pictures go, and which one-pixel solid strips draw the
 * sunken frames and etched lines, without drawing anything itself.
 */
#include "wizard/painting/placement.h"

#include "formats/package_format.h"

namespace lading {

Corner PlaceBackgroundPicture(u32 flags, const Box& client, i32 width, i32 height) {
  Corner at = {client.left, client.top};
  if (flags & AlignPictureRight)
    at.x = client.right - width;
  else if (flags & CentrePictureHorizontally)
    at.x = (client.right - width - client.left) / 2;
  if (flags & AlignPictureBottom)
    at.y = client.bottom - height;
  else if (flags & CentrePictureVertically)
    at.y = (client.bottom - client.top - height) / 2;
  return at;
}

Box PlaceBannerBitmap(u32 flags, i32 clientWidth, i32 clientHeight, i32 width, i32 height) {
  i32 x = 0, y = 0;
  // With a client 58 high and a picture 48 high, y is 5 and x becomes 5. A picture taller than the
  // client gives a negative y and keeps x at 0.
  if (flags & BannerBitmapCentred) {
    y = (clientHeight - height) / 2;
    if (y > 0) x = y;  // the same margin on the side as above and below
  }
  // When right-aligned, the same side margin is kept from the right edge instead.
  if (flags & BannerBitmapRight) x = clientWidth - width - x;
  return Box{x, y, x + width, y + height};
}

Box PlaceSideBitmap(u32 flags, i32 clientWidth, i32 clientHeight, i32 width, i32 height) {
  if (flags & SideBitmapCentred) {
    i32 x = (clientWidth - width) / 2, y = (clientHeight - height) / 2;
    return Box{x, y, x + width, y + height};
  }
  // When not centred, the box is pinned to the top-left and cut to the client area.
  return Box{0, 0, width < clientWidth ? width : clientWidth,
             height < clientHeight ? height : clientHeight};
}

Box BannerLineBox(i32 clientWidth, i32 clientHeight) {
  return Box{0, clientHeight - 2, clientWidth, clientHeight};
}
Box SideLineBox(i32 clientWidth, i32 clientHeight) {
  return Box{clientWidth - 2, 0, clientWidth, clientHeight};
}
Box ButtonBarLineBox(i32 clientWidth) { return Box{0, 0, clientWidth, 2}; }

LineColours LineColoursOf(u32 panelColour, u32 systemShadow, u32 systemHighlight) {
  if (panelColour == kSystemColour) return LineColours{systemShadow, systemHighlight};
  // A custom colour darkens to half of each channel, so 0xC0C0C0 becomes 0x606060, set against
  // white.
  return LineColours{(panelColour >> 1) & 0x7F7F7F, 0xFFFFFF};
}

void SunkenFrameStrips(const Box& b, const LineColours& c, Strip strips[4]) {
  // The dark top and left strips stop one pixel short, so the light bottom and right strips own
  // the corners they share.
  strips[0] = Strip{b.left, b.top, b.right - b.left - 1, 1, c.dark};
  strips[1] = Strip{b.left, b.top, 1, b.bottom - b.top - 1, c.dark};
  strips[2] = Strip{b.left, b.bottom - 1, b.right - b.left, 1, c.light};
  strips[3] = Strip{b.right - 1, b.top, 1, b.bottom - b.top, c.light};
}

void EtchedLineStrips(const Box& b, const LineColours& c, Strip strips[2]) {
  // A box two pixels wide is the side line and splits into two columns, dark left of light. Any
  // other box splits into two rows, dark above light.
  if (b.right == b.left + 2) {
    strips[0] = Strip{b.left, b.top, 1, b.bottom - b.top, c.dark};
    strips[1] = Strip{b.right - 1, b.top, 1, b.bottom - b.top, c.light};
  } else {
    strips[0] = Strip{b.left, b.top, b.right - b.left, 1, c.dark};
    strips[1] = Strip{b.left, b.bottom - 1, b.right - b.left, 1, c.light};
  }
}

}  // namespace lading
