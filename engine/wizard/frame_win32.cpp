/*
 * Builds the wizard frame dialog and its banner, side panel and button bar, keeping their brushes,
 * colours and bitmaps in one shared record that the panel procedures read when painting or
 * answering colour requests. CreateFrame resets the colours before the frame's WM_INITDIALOG
 * creates the font and the three panels; each panel's WM_DESTROY frees its brush and clears its
 * handle in gState. FillPanelsForPage then refills the banner and side panel for each page.
 * Commands reaching the frame are posted on to the button bar, which first offers them to the page
 * dialog.
 */
#include <windows.h>

#include "core/install_state.h"
#include "core/page_sequence.h"
#include "formats/package_format.h"
#include "messages/text_table.h"
#include "wizard/controls.h"
#include "wizard/frame.h"
#include "wizard/page_loop.h"
#include "wizard/painting/panel_paint.h"
#include "wizard/window_geometry.h"
#include "wizard/wizard_settings.h"

namespace lading {
namespace {

// Next and Cancel use the dialog ids IDOK and IDCANCEL, so the Enter and Esc the frame receives
// press them.
constexpr i32 kBackButton = 1045, kNextButton = 1, kCancelButton = 2;
constexpr i32 kTitleControl = 1046, kSubtitleControl = 1047;
// The text section holding the button captions: index 0 is Back, 1 Next, 2 Cancel.
constexpr i32 kButtonSection = 8;
// PlaceFrame uses this style to turn the settings' client size into the frame's outer size.
constexpr DWORD kFrameOverBackgroundStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;

// The brushes are made per page and returned from WM_CTLCOLOR* answers, so each must live until it
// is replaced or its panel is destroyed.
struct PanelColours {
  HBRUSH barBrush, bannerBrush, sideBrush;
  u32 bannerColour, bannerTextColour, sideColour;
  u32 layoutFlags, bannerBitmap, sideBitmap;
};
PanelColours gPanels;

// kNoColour stands for the button face colour, so a panel without a colour of its own still gets a
// brush.
HBRUSH BrushOf(u32 colour) {
  return CreateSolidBrush(colour == kNoColour ? GetSysColor(COLOR_BTNFACE) : colour);
}

// Null after release, so the per-page release and the one on WM_DESTROY never delete a brush
// twice.
void ReleaseBrush(HBRUSH* brush) {
  if (*brush) DeleteObject(*brush);
  *brush = nullptr;
}

void Move(HWND window, const WindowPlace& at) {
  SetWindowPos(window, nullptr, at.left, at.top, at.width, at.height, SWP_NOZORDER | SWP_NOACTIVATE);
}

bool IsColourRequest(UINT message) {
  return message == WM_CTLCOLORSTATIC || message == WM_CTLCOLORBTN ||
         message == WM_CTLCOLORDLG || message == WM_CTLCOLORMSGBOX;
}

// Without a button bar there is nothing to press, so the page loop is ended by the page result
// directly.
void SendCancelToButtonBar() {
  if (gState.buttonBar)
    PostMessageA(static_cast<HWND>(gState.buttonBar), WM_COMMAND, kCancelButton, 0);
  else
    gState.pageResult = kPageEnd;
}

INT_PTR CALLBACK ButtonBarProc(HWND bar, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    // Stored first: SetButtonCaption below does nothing while gState.buttonBar is null.
    gState.buttonBar = bar;
    u32 colour = SettingsField(kSettingsButtonBarColourAt);
    gPanels.barBrush = BrushOf(colour);
    u32 count = 0;
    const u8* controls = ButtonBarControls(&count);
    CreateControls(bar, count, controls, colour, kNoColour);
    SetButtonCaption(kBackButton, 0);
    SetButtonCaption(kNextButton, 1);
    SetButtonCaption(kCancelButton, 2);
    i32 width = static_cast<i32>(SettingsField(kSettingsFrameWidthAt));
    i32 height = static_cast<i32>(SettingsField(kSettingsFrameHeightAt));
    i32 barHeight = static_cast<i32>(SettingsField(kSettingsButtonBarHeightAt));
    // Placed with no banner and no side panel; only the bar's own rectangle is taken.
    Move(bar, PlacePanels(width, height, barHeight, 0, 0).buttonBar);
    return FALSE;
  }
  if (message == WM_COMMAND) {
    // The page sees each command first; a nonzero answer means it handled it, and ButtonBarCommand
    // is skipped.
    if (gState.pageDialog &&
        SendMessageA(static_cast<HWND>(gState.pageDialog), WM_COMMAND, wParam, lParam) != 0)
      return TRUE;  // the page answered the command itself
    if (HIWORD(wParam) == BN_CLICKED) ButtonBarCommand(LOWORD(wParam));
    return TRUE;
  }
  // The bar paints itself only when the frame flags ask for a separator; otherwise the dialog's
  // default painting runs.
  if (message == WM_PAINT && (SettingsField(kSettingsFrameFlagsAt) & ButtonBarSeparator)) {
    PaintPanelWindow(bar, PanelKind::ButtonBar, 1, SettingsField(kSettingsButtonBarColourAt), 0);
    return TRUE;
  }
  // Returning the brush makes the bar's static controls and buttons draw on its colour; with no
  // colour the default applies.
  if (IsColourRequest(message) && SettingsField(kSettingsButtonBarColourAt) != kNoColour) {
    SetBkColor(reinterpret_cast<HDC>(wParam), SettingsField(kSettingsButtonBarColourAt));
    return reinterpret_cast<INT_PTR>(gPanels.barBrush);
  }
  if (message == WM_DESTROY) {
    ReleaseBrush(&gPanels.barBrush);
    gState.buttonBar = nullptr;
  }
  return FALSE;
}

INT_PTR CALLBACK BannerProc(HWND banner, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      // Hidden until FillPanelsForPage shows a page whose banner height is nonzero.
      ShowWindow(banner, SW_HIDE);
      return FALSE;
    case WM_PAINT:
      PaintPanelWindow(banner, PanelKind::Banner, gPanels.layoutFlags, gPanels.bannerColour,
                       gPanels.bannerBitmap);
      return TRUE;
    case WM_DESTROY:
      ReleaseBrush(&gPanels.bannerBrush);
      gState.bannerPanel = nullptr;
      return FALSE;
  }
  // With only a text colour set, the brush returned is the one FillPanelsForPage made in the
  // button face colour.
  if (IsColourRequest(message) &&
      (gPanels.bannerColour != kNoColour || gPanels.bannerTextColour != kNoColour)) {
    HDC dc = reinterpret_cast<HDC>(wParam);
    if (gPanels.bannerTextColour != kNoColour) SetTextColor(dc, gPanels.bannerTextColour);
    if (gPanels.bannerColour != kNoColour) SetBkColor(dc, gPanels.bannerColour);
    return reinterpret_cast<INT_PTR>(gPanels.bannerBrush);
  }
  return FALSE;
}

INT_PTR CALLBACK SidePanelProc(HWND side, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      ShowWindow(side, SW_HIDE);
      return FALSE;
    case WM_PAINT:
      PaintPanelWindow(side, PanelKind::Side, gPanels.layoutFlags, gPanels.sideColour, gPanels.sideBitmap);
      return TRUE;
    case WM_DESTROY:
      ReleaseBrush(&gPanels.sideBrush);
      gState.sidePanel = nullptr;
      return FALSE;
  }
  if (IsColourRequest(message) && gPanels.sideColour != kNoColour) {
    SetBkColor(reinterpret_cast<HDC>(wParam), gPanels.sideColour);
    return reinterpret_cast<INT_PTR>(gPanels.sideBrush);
  }
  return FALSE;
}

// The banner and side panel share one template; each panel is a modeless dialog owned by the
// frame.
HWND CreatePanel(HWND frame, i32 templateId, DLGPROC procedure) {
  return CreateDialogParamA(static_cast<HINSTANCE>(gState.instance), MAKEINTRESOURCEA(templateId),
                            frame, procedure, 0);
}

void PlaceFrame(HWND frame) {
  i32 width = static_cast<i32>(SettingsField(kSettingsFrameWidthAt));
  i32 height = static_cast<i32>(SettingsField(kSettingsFrameHeightAt));
  // Without full-screen mode the frame keeps its position and takes the settings' size; otherwise
  // PlaceFrameOverBackground places it from the screen centre, the main window's size and the
  // frame's outer size.
  if (!FullScreenModeSet()) {
    SetWindowPos(frame, nullptr, 0, 0, width, height, SWP_NOZORDER);
    return;
  }
  RECT outer = {0, 0, width, height};
  AdjustWindowRectEx(&outer, kFrameOverBackgroundStyle, FALSE, 0);
  RECT main;
  GetWindowRect(static_cast<HWND>(gState.mainWindow), &main);
  Move(frame, PlaceFrameOverBackground(gState.screenWidth / 2, gState.screenHeight / 2,
                                       main.right - main.left, main.bottom - main.top,
                                       outer.right - outer.left, outer.bottom - outer.top));
}

INT_PTR CALLBACK FrameProc(HWND frame, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      gState.wizardFrame = frame;
      PlaceFrame(frame);
      LOGFONTA font;
      CopyMemory(&font, gState.settings + kSettingsWizardFontAt, sizeof(font));
      // A face name filling all LF_FACESIZE bytes loses its last character rather than running
      // past the array.
      font.lfFaceName[LF_FACESIZE - 1] = 0;  // package data: the face name must end inside
      gState.wizardFont = CreateFontIndirectA(&font);
      gState.bannerPanel = CreatePanel(frame, 0x84, BannerProc);
      gState.sidePanel = CreatePanel(frame, 0x84, SidePanelProc);
      CreatePanel(frame, 0x70, ButtonBarProc);
      // Posted, so it arrives after creation finishes and draws the caption as active.
      PostMessageA(frame, WM_NCACTIVATE, TRUE, 0);
      return FALSE;
    }
    case WM_COMMAND:
      // Enter and Esc arrive here as IDOK and IDCANCEL: the button bar treats them as Next
      // and Cancel.
      if (gState.buttonBar) PostMessageA(static_cast<HWND>(gState.buttonBar), WM_COMMAND, wParam, lParam);
      return TRUE;
    case WM_SYSCOMMAND:
      // The low four bits of a system command are reserved, hence the mask; minimising acts on the
      // main window.
      if ((wParam & 0xFFF0) == SC_MINIMIZE) {
        ShowWindow(static_cast<HWND>(gState.mainWindow), SW_MINIMIZE);
        return TRUE;
      }
      // Closing becomes a Cancel press, so the button bar and page decide what closing means.
      if ((wParam & 0xFFF0) == SC_CLOSE) {
        SendCancelToButtonBar();
        SetWindowLongA(frame, DWL_MSGRESULT, 0);
        return TRUE;
      }
      return FALSE;
    case WM_NCDESTROY:
      // Freed at WM_NCDESTROY, after every child given this font by WM_SETFONT has already been
      // destroyed.
      if (gState.wizardFont) DeleteObject(static_cast<HFONT>(gState.wizardFont));
      gState.wizardFont = nullptr;
      gState.wizardFrame = nullptr;
      return FALSE;
  }
  return FALSE;
}

}  // namespace

void* CreateFrame(void* mainWindow) {
  // Reset before the dialog exists, since the panel procedures compare these with kNoColour from
  // their first message.
  gPanels.bannerColour = gPanels.bannerTextColour = gPanels.sideColour = kNoColour;
  return CreateDialogParamA(static_cast<HINSTANCE>(gState.instance),
                            MAKEINTRESOURCEA(FullScreenModeSet() ? 0x71 : 0x70),
                            static_cast<HWND>(mainWindow), FrameProc, 0);
}

void FillPanelsForPage(const u8* layout) {
  HWND banner = static_cast<HWND>(gState.bannerPanel);
  HWND side = static_cast<HWND>(gState.sidePanel);
  // Nothing changes before the frame's WM_INITDIALOG has made both panels, or after either is
  // destroyed.
  if (!banner || !side) return;
  DestroyChildren(banner);
  // Old brushes go before the new colours are read; a panel hidden for this page keeps no brush.
  ReleaseBrush(&gPanels.bannerBrush);
  ReleaseBrush(&gPanels.sideBrush);
  gPanels.layoutFlags = ReadU32(layout + kPageLayoutFlagsAt);
  gPanels.bannerColour = ReadU32(layout + kBannerColourAt);
  gPanels.bannerTextColour = ReadU32(layout + kBannerTextColourAt);
  gPanels.sideColour = ReadU32(layout + kSidePanelColourAt);
  gPanels.bannerBitmap = ReadU32(layout + kBannerBitmapAt);
  gPanels.sideBitmap = ReadU32(layout + kSideBitmapAt);
  i32 bannerHeight = static_cast<i32>(ReadU32(layout + kBannerHeightAt));
  i32 sideWidth = static_cast<i32>(ReadU32(layout + kSidePanelWidthAt));
  PanelPlaces places = PlacePanels(static_cast<i32>(SettingsField(kSettingsFrameWidthAt)),
                                   static_cast<i32>(SettingsField(kSettingsFrameHeightAt)),
                                   static_cast<i32>(SettingsField(kSettingsButtonBarHeightAt)),
                                   bannerHeight, sideWidth);
  // A banner height of zero hides the banner and leaves its brush null.
  if (bannerHeight != 0) {
    gPanels.bannerBrush = BrushOf(gPanels.bannerColour);
    u32 count = 0;
    const u8* controls = LayoutControls(layout, kBannerControlCountAt, kBannerControlsAt, &count);
    CreateControls(banner, count, controls, gPanels.bannerColour, kNoColour);
    char title[512];
    // Text 0 of the page is formatted into a 512-byte title; text 1 is used as the subtitle
    // unchanged.
    FormatPageTitle(title, sizeof(title), GetText(gState.pageId, 0));
    SetControlText(banner, kTitleControl, title);
    SetControlText(banner, kSubtitleControl, GetText(gState.pageId, 1));
    Move(banner, places.banner);
    ShowWindow(banner, SW_SHOW);
    // Repainted at once so the new colours and bitmap show before the page does.
    InvalidateRect(banner, nullptr, TRUE);
    UpdateWindow(banner);
  } else {
    ShowWindow(banner, SW_HIDE);
  }
  if (sideWidth != 0) {
    gPanels.sideBrush = BrushOf(gPanels.sideColour);
    Move(side, places.sidePanel);
    ShowWindow(side, SW_SHOW);
    InvalidateRect(side, nullptr, TRUE);
    UpdateWindow(side);
  } else {
    ShowWindow(side, SW_HIDE);
  }
}

void SetButtonCaption(i32 button, i32 index) {
  if (gState.buttonBar)
    SetDlgItemTextA(static_cast<HWND>(gState.buttonBar), button, GetText(kButtonSection, index));
}

void SetButtons(u32 mask) {
  // Kept even without a button bar.
  gState.buttonMask = mask;
  HWND bar = static_cast<HWND>(gState.buttonBar);
  if (!bar) return;
  const struct { i32 id; u32 bit; } buttons[] = {
      {kBackButton, kBackButtonBit}, {kNextButton, kNextButtonBit}, {kCancelButton, kCancelButtonBit}};
  // A button missing from the bar's template is skipped.
  for (const auto& b : buttons)
    if (HWND button = GetDlgItem(bar, b.id)) EnableWindow(button, (mask & b.bit) != 0);
}

}  // namespace lading
