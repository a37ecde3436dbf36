/*
 * Computes window places as plain integers. The main window is centred on the screen with no
 * negative position. The frame is centred on a point and kept inside the main window. The frame's
 * client is tiled into a button bar at the bottom, a side panel on the left above it, a banner at
 * the top right and the page below the banner.
 */
#include "wizard/window_geometry.h"

namespace lading {
namespace {

// `centre` - `size` / 2, kept within 0 .. `room` - `size`; 0 when that range is empty.
i32 PlaceOnAxis(i32 centre, i32 size, i32 room) {
  i32 start = centre - size / 2;
  i32 last = room - size;
  // For example, centre 400, size 300 and room 600 give start 250 and last 300, so the result is
  // 250. Size 700 in room 600 gives last -100, so the result is 0.
  if (last < 0) return 0;
  if (start > last) start = last;
  if (start < 0) start = 0;
  return start;
}

WindowPlace Place(i32 left, i32 top, i32 width, i32 height) {
  WindowPlace p = {left, top, width, height};
  return p;
}

}  // namespace

WindowPlace CentreOnScreen(i32 screenWidth, i32 screenHeight, i32 outerWidth, i32 outerHeight) {
  i32 left = (screenWidth - outerWidth) / 2;
  i32 top = (screenHeight - outerHeight) / 2;
  return Place(left < 0 ? 0 : left, top < 0 ? 0 : top, outerWidth, outerHeight);
}

WindowPlace PlaceFrameOverBackground(i32 centreX, i32 centreY, i32 mainWidth, i32 mainHeight,
                                     i32 outerWidth, i32 outerHeight) {
  return Place(PlaceOnAxis(centreX, outerWidth, mainWidth),
               PlaceOnAxis(centreY, outerHeight, mainHeight), outerWidth, outerHeight);
}

PanelPlaces PlacePanels(i32 frameWidth, i32 frameHeight, i32 buttonBarHeight, i32 bannerHeight,
                        i32 sideWidth) {
  PanelPlaces p;
  p.buttonBar = Place(0, frameHeight - buttonBarHeight, frameWidth, buttonBarHeight);
  p.banner = Place(sideWidth, 0, frameWidth - sideWidth, bannerHeight);
  p.sidePanel = Place(0, 0, sideWidth, frameHeight - buttonBarHeight);
  p.page = Place(sideWidth, bannerHeight, frameWidth - sideWidth,
                 frameHeight - buttonBarHeight - bannerHeight);
  return p;
}

}  // namespace lading
