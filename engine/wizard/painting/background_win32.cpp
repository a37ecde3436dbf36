/*
 * Paints the full-screen background in three layers (fill, picture and title), and each layer can
 * draw on any device context. PaintBackground composes the layers in a memory bitmap the size of
 * the client area, under a palette chosen for shallow displays, and then copies only the invalid
 * rectangle to the screen. When the memory context or bitmap cannot be had, the layers go straight
 * to the window. The fill is a solid colour, a gradient with one brush per row, or dithered
 * eight-row bands, chosen by the settings flags and by GradientRowByRow.
 */
#include <windows.h>

#include "core/install_state.h"
#include "formats/package_format.h"
#include "wizard/painting/background.h"
#include "wizard/painting/draw_dib.h"
#include "wizard/painting/gradient.h"
#include "wizard/painting/palette.h"
#include "wizard/painting/solid_fill.h"
#include "wizard/wizard_settings.h"

namespace lading {
namespace {

// Fills each row from paint.top to paint.bottom across the paint rectangle with its ramp colour
// for a client area `height` rows high. A new brush is made only when the colour changes, so a
// slow gradient reuses one brush for many rows, and the last brush is deleted after the loop.
void FillGradientRows(HDC dc, const BackgroundFill& fill, i32 height, const Box& paint) {
  HBRUSH brush = nullptr;
  u32 brushColour = 0;
  for (i32 y = paint.top; y <= paint.bottom; ++y) {
    u32 colour = RampColour(fill.start, fill.end, y, height);
    if (!brush || colour != brushColour) {
      if (brush) DeleteObject(brush);
      brush = CreateSolidBrush(colour);
      brushColour = colour;
    }
    RECT row = {paint.left, y, paint.right, y + 1};
    if (brush) FillRect(dc, &row, brush);
  }
  if (brush) DeleteObject(brush);
}

// Fills the client width in bands of kGradientBandRows rows, each with an 8 x 8 pattern brush that
// dithers the eight ramp colours BandColours gives for that band. The pattern is a packed DIB: the
// header is followed at once by its 192 bytes of rows, with no colour table because the bits are
// 24 per pixel.
void FillGradientBands(HDC dc, const BackgroundFill& fill, const Box& client, const Box& paint) {
  struct {
    BITMAPINFOHEADER header;
    u8 pixels[8 * 8 * 3];
  } pattern = {};
  pattern.header.biSize = sizeof(BITMAPINFOHEADER);
  pattern.header.biWidth = pattern.header.biHeight = 8;
  pattern.header.biPlanes = 1;
  pattern.header.biBitCount = 24;
  i32 height = client.bottom - client.top;
  // With paint rows 100 to 120, the bands at 96, 104 and 112 are filled. The band at 88 ends at
  // 96, and the one at 120 starts at the paint's bottom edge.
  for (i32 top = 0; top < height; top += kGradientBandRows) {
    // Only the bands that meet the rectangle to be painted: the rest is not copied to the
    // screen.
    if (top + kGradientBandRows <= paint.top || top >= paint.bottom) continue;
    u32 colours[8];
    BandColours(fill.start, fill.end, top, height, colours);
    FillBandPattern(colours, pattern.pixels);
    HBRUSH brush = CreateDIBPatternBrushPt(&pattern, DIB_RGB_COLORS);
    // A brush that cannot be made leaves its band as it was, and the next band is still tried.
    if (!brush) continue;
    RECT band = {client.left, top, client.right, top + kGradientBandRows};
    FillRect(dc, &band, brush);
    DeleteObject(brush);
  }
}

}  // namespace

bool GradientRowByRow(void* dc) {
  HDC device = static_cast<HDC>(dc);
  return DisplayNeedsPalette(GetDeviceCaps(device, PLANES), GetDeviceCaps(device, BITSPIXEL)) ||
         gState.isNT4;
}

// `paint` bounds the solid fill and the per-row gradient, while the band gradient spans the client
// width and skips bands outside `paint`.
void FillBackground(void* dc, const BackgroundFill& fill, const Box& client, const Box& paint) {
  HDC device = static_cast<HDC>(dc);
  if (!(fill.flags & GradientBackground))
    FillSolid(dc, Strip{paint.left, paint.top, paint.right - paint.left, paint.bottom - paint.top,
                        fill.start});
  else if (fill.rowByRow)
    FillGradientRows(device, fill, client.bottom - client.top, paint);
  else
    FillGradientBands(device, fill, client, paint);
}

void DrawBackgroundPicture(void* dc, const DibView& picture, const Box& client, u32 flags,
                           bool offScreen) {
  i32 w = picture.width, h = picture.height;
  if (flags & TilePicture && offScreen) {
    // Each copy doubles what is already tiled: a picture of one pixel costs some twenty
    // copies instead of one call per pixel of the screen, which took seconds per paint.
    // Only from a memory bitmap: on screen the source may lie under another window.
    HDC device = static_cast<HDC>(dc);
    i32 cw = client.right - client.left, ch = client.bottom - client.top;
    DrawDib(dc, picture, client.left, client.top, w, h);
    // For a picture 100 wide on a client 1024 wide, copies of 100, 200 and 400 cover up to 800,
    // then one of 224 ends at 1024. The full-width strip is then doubled downward the same way.
    for (i32 done = w; done < cw; done *= 2)
      BitBlt(device, client.left + done, client.top, done < cw - done ? done : cw - done, h, device,
             client.left, client.top, SRCCOPY);
    for (i32 done = h; done < ch; done *= 2)
      BitBlt(device, client.left, client.top + done, cw, done < ch - done ? done : ch - done, device,
             client.left, client.top, SRCCOPY);
    return;
  }
  // On a screen context each tile is drawn from the DIB, columns outer and rows inner. The last
  // column and row may run past the client edge.
  if (flags & TilePicture) {
    for (i32 x = client.left; x < client.right; x += w)
      for (i32 y = client.top; y < client.bottom; y += h) DrawDib(dc, picture, x, y, w, h);
    return;
  }
  if (flags & StretchPicture) {
    i32 cw = client.right - client.left, ch = client.bottom - client.top;
    HDC device = static_cast<HDC>(dc);
    // HALFTONE averages the pixels a resized picture drops or repeats; it needs the brush
    // origin reset. A picture of the client's size is copied as it is.
    bool resized = cw != w || ch != h;
    // The previous mode is kept only when it is changed, and it is restored after the copy.
    int previous = resized ? SetStretchBltMode(device, HALFTONE) : 0;
    if (resized) SetBrushOrgEx(device, 0, 0, nullptr);
    DrawDib(dc, picture, client.left, client.top, cw, ch);
    if (resized) SetStretchBltMode(device, previous);
    return;
  }
  // A picture that is neither tiled nor stretched is drawn at natural size at the corner the
  // placement flags give.
  Corner at = PlaceBackgroundPicture(flags, client, w, h);
  DrawDib(dc, picture, at.x, at.y, w, h);
}

void DrawTitle(void* dc, const char* text, const u8* style, i32 screenWidth, i32 screenHeight) {
  // A missing or empty text, or a missing style, draws nothing.
  if (!text || !text[0] || !style) return;
  HDC device = static_cast<HDC>(dc);
  LOGFONTA logical;
  // Copied into a local LOGFONTA so that its face name can be terminated here.
  CopyMemory(&logical, style + kTitleFontAt, sizeof(logical));
  logical.lfFaceName[LF_FACESIZE - 1] = 0;  // package data: the face name must end inside
  HFONT font = CreateFontIndirectA(&logical);
  // When the font cannot be made, the text is drawn in whatever font the context already holds.
  HGDIOBJ previous = font ? SelectObject(device, font) : nullptr;
  SetBkMode(device, TRANSPARENT);
  // A non-zero alignment word right-aligns both drawings.
  UINT format = DT_NOPREFIX | DT_NOCLIP | (ReadU32(style + kTitleAlignmentAt) ? DT_RIGHT : 0);
  // The shadow box starts 4 pixels right of and below the face box, and it is drawn first so that
  // the face lands on top. Both boxes share the right margin, so right-aligned text gets a shadow
  // offset only downward.
  RECT shadow = {14, 14, screenWidth - 14, screenHeight - 14};
  RECT face = {10, 10, screenWidth - 14, screenHeight - 14};
  SetTextColor(device, ReadU32(style + kTitleShadowColourAt));
  DrawTextA(device, text, -1, &shadow, format);
  SetTextColor(device, ReadU32(style + kTitleTextColourAt));
  DrawTextA(device, text, -1, &face, format);
  if (font) {
    SelectObject(device, previous);
    DeleteObject(font);
  }
}

void PaintBackground(void* window) {
  HWND w = static_cast<HWND>(window);
  RECT r;
  GetClientRect(w, &r);
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(w, &ps);
  Box client = {r.left, r.top, r.right, r.bottom};
  Box paint = {ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right, ps.rcPaint.bottom};
  DibView picture;
  bool hasPicture = BmpFilePicture(gState.backgroundBitmap, gState.backgroundBitmapSize, &picture);
  // Composed in a memory bitmap and copied in one piece, so that nothing half-painted shows.
  HDC memory = CreateCompatibleDC(dc);
  // The bitmap is made compatible with the window's DC, because one compatible with the fresh
  // memory DC would be monochrome. It spans r.right x r.bottom, the client area from the origin.
  HBITMAP bitmap = memory ? CreateCompatibleBitmap(dc, r.right, r.bottom) : nullptr;
  HGDIOBJ previousBitmap = bitmap ? SelectObject(memory, bitmap) : nullptr;
  // A failure in any of the three steps above leaves previousBitmap null, and the layers are then
  // drawn on the window's DC.
  HDC target = previousBitmap ? memory : dc;
  // The palette is selected into the window's context and, when it is used, into the memory
  // context too.
  ChosenPalette chosen = ChoosePalette(dc, target == memory ? memory : nullptr,
                                       hasPicture ? &picture : nullptr);
  BackgroundFill fill = {SettingsField(kSettingsFlagsAt), SettingsField(kSettingsColour1At),
                         SettingsField(kSettingsColour2At), GradientRowByRow(dc)};
  FillBackground(target, fill, client, paint);
  if (hasPicture) DrawBackgroundPicture(target, picture, client, fill.flags, target == memory);
  const char* title = reinterpret_cast<const char*>(gState.backgroundTitle);
  // The title is drawn only from a style record long enough for every field DrawTitle reads.
  if (gState.titleStyleSize >= kTitleStyleSize)
    DrawTitle(target, title, gState.titleStyle, gState.screenWidth, gState.screenHeight);
  // Only the invalid rectangle is copied, and the rest of the composed bitmap stays off screen.
  if (target == memory)
    BitBlt(dc, paint.left, paint.top, paint.right - paint.left, paint.bottom - paint.top, memory,
           paint.left, paint.top, SRCCOPY);
  // Clean-up runs in the reverse order of setup: the palette, then the bitmap is deselected before
  // it is deleted, then the context, then EndPaint.
  ReleasePalette(dc, target == memory ? memory : nullptr, chosen);
  if (previousBitmap) SelectObject(memory, previousBitmap);
  if (bitmap) DeleteObject(bitmap);
  if (memory) DeleteDC(memory);
  EndPaint(w, &ps);
}

}  // namespace lading
