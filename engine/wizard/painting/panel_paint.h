// The painting of the frame's panels: the banner and side bitmaps with their sunken frames,
// and the etched lines along the banner, the side panel and the button bar.
#pragma once

#include "platform/types.h"
#include "wizard/painting/dib.h"
#include "wizard/painting/placement.h"

namespace lading {

// Draws `picture` (may be null) at natural size at the top-left of `bitmapBox`, with a sunken
// frame on that box when `sunken`, then the etched line in `lineBox` (may be null), in the
// line colours of `panelColour`.
void PaintPanel(void* dc, const DibView* picture, const Box& bitmapBox, const Box* lineBox,
                u32 panelColour, bool sunken);

// WM_PAINT of the banner, the side panel and the button bar. `flags` are the page layout's
// flags (for the button bar: non-zero for its line); the bitmap number indexes the package's
// page bitmaps, and a damaged or missing picture is left out.
enum class PanelKind { Banner, Side, ButtonBar };
void PaintPanelWindow(void* window, PanelKind panel, u32 flags, u32 colour, u32 bitmapNumber);

}  // namespace lading
