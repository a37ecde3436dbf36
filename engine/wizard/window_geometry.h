// Where the main window and the wizard frame go on the screen. Plain arithmetic; the outer
// sizes come from AdjustWindowRectEx in the caller.
#pragma once

#include "platform/types.h"

namespace lading {

struct WindowPlace {
  i32 left, top, width, height;
};

// A framed main window of `outerWidth` x `outerHeight` centred on the screen; placed at 0 on an
// axis where it is larger than the screen, so that its caption stays reachable.
WindowPlace CentreOnScreen(i32 screenWidth, i32 screenHeight, i32 outerWidth, i32 outerHeight);

// The frame over a full-screen main window: centred on the screen's centre, kept inside the
// main window, and at 0 where it does not fit.
WindowPlace PlaceFrameOverBackground(i32 centreX, i32 centreY, i32 mainWidth, i32 mainHeight,
                                     i32 outerWidth, i32 outerHeight);

// The panels of the frame, from the frame's client size, the button bar height and the
// page's banner height and side panel width.
struct PanelPlaces {
  WindowPlace buttonBar, banner, sidePanel, page;
};
PanelPlaces PlacePanels(i32 frameWidth, i32 frameHeight, i32 buttonBarHeight, i32 bannerHeight,
                        i32 sideWidth);

}  // namespace lading
