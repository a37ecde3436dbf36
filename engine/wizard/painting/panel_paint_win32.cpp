/*
 * Paints a banner, a side panel or a button bar. PaintPanelWindow fetches the page bitmap by
 * number and places it and the etched line according to the panel kind. PaintPanel then draws the
 * picture under a palette for shallow displays, its optional sunken frame, and the line, all as
 * solid strips in colours derived from the panel colour.
 */
#include <windows.h>

#include "core/install_state.h"
#include "formats/package_format.h"
#include "wizard/painting/draw_dib.h"
#include "wizard/painting/palette.h"
#include "wizard/painting/panel_paint.h"
#include "wizard/painting/solid_fill.h"

namespace lading {

void PaintPanelWindow(void* panelWindow, PanelKind panel, u32 flags, u32 colour, u32 bitmapNumber) {
  HWND window = static_cast<HWND>(panelWindow);
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  RECT client;
  GetClientRect(window, &client);
  // A refused picture is cleared to 0 x 0, which places harmlessly.
  DibView picture;
  bool hasPicture = PageBitmap(gState.pageBitmaps, gState.pageBitmapsSize, bitmapNumber, &picture);
  // The button bar keeps this empty bitmap box and never gets a sunken frame.
  Box bitmapBox = {};
  Box lineBox;
  bool hasLine, sunken = false;
  if (panel == PanelKind::Banner) {
    bitmapBox = PlaceBannerBitmap(flags, client.right, client.bottom, picture.width, picture.height);
    lineBox = BannerLineBox(client.right, client.bottom);
    hasLine = (flags & BannerLine) != 0;
    sunken = (flags & BannerBitmapSunken) != 0;
  } else if (panel == PanelKind::Side) {
    bitmapBox = PlaceSideBitmap(flags, client.right, client.bottom, picture.width, picture.height);
    lineBox = SideLineBox(client.right, client.bottom);
    hasLine = (flags & SidePanelLine) != 0;
    sunken = (flags & SideBitmapSunken) != 0;
  } else {
    lineBox = ButtonBarLineBox(client.right);
    // For the button bar, `flags` carries only whether the line is drawn.
    hasLine = flags != 0;
  }
  PaintPanel(dc, hasPicture ? &picture : nullptr, bitmapBox, hasLine ? &lineBox : nullptr, colour,
             sunken);
  EndPaint(window, &paint);
}

void PaintPanel(void* dc, const DibView* picture, const Box& bitmapBox, const Box* lineBox,
                u32 panelColour, bool sunken) {
  LineColours colours = LineColoursOf(panelColour, GetSysColor(COLOR_BTNSHADOW),
                                      GetSysColor(COLOR_BTNHIGHLIGHT));
  ChosenPalette chosen = {};
  // The palette is chosen only when there is a picture to draw. Otherwise `chosen` stays empty and
  // ReleasePalette does nothing.
  if (picture) {
    chosen = ChoosePalette(dc, nullptr, picture);
    // The picture is drawn at its natural size from the box's corner, whatever the box's own size,
    // and the frame follows the box.
    DrawDib(dc, *picture, bitmapBox.left, bitmapBox.top, picture->width, picture->height);
    if (sunken) {
      Strip strips[4];
      SunkenFrameStrips(bitmapBox, colours, strips);
      for (const Strip& s : strips) FillSolid(dc, s);
    }
  }
  if (lineBox) {
    Strip strips[2];
    EtchedLineStrips(*lineBox, colours, strips);
    for (const Strip& s : strips) FillSolid(dc, s);
  }
  ReleasePalette(dc, nullptr, chosen);
}

}  // namespace lading
