/*
 * Builds a wizard page dialog from its layout record and answers its colour messages. On
 * WM_INITDIALOG CommonPageProc has CreatePage read the layout's three colours into gPage, make one
 * brush for the page and one for edits, create the layout's controls and move the page to its
 * place in the frame. Later WM_CTLCOLOR* messages read gPage, and WM_DESTROY deletes its brushes,
 * so gPage holds one page at a time.
 */
#include <windows.h>

#include "core/install_state.h"
#include "formats/package_format.h"
#include "wizard/common_page.h"
#include "wizard/controls.h"
#include "wizard/page_loop.h"
#include "wizard/run_wizard.h"
#include "wizard/window_geometry.h"
#include "wizard/wizard_settings.h"

namespace lading {
namespace {

constexpr u32 kAllButtons = kBackButtonBit | kNextButtonBit | kCancelButtonBit;

struct PageColours {
  HBRUSH pageBrush, editBrush;
  u32 background, text, edit;
};
PageColours gPage;

// kNoColour takes the system colour `systemColour` instead, so each request still has a brush to
// return.
HBRUSH BrushOr(u32 colour, int systemColour) {
  return CreateSolidBrush(colour == kNoColour ? GetSysColor(systemColour) : colour);
}

void ReleaseBrush(HBRUSH* brush) {
  if (*brush) DeleteObject(*brush);
  *brush = nullptr;
}

// With both colours kNoColour it returns 0, leaving Windows' defaults; otherwise only the given
// colours are set and the brush paints the background.
INT_PTR ColourRequest(HDC dc, u32 text, u32 background, HBRUSH brush) {
  if (text == kNoColour && background == kNoColour) return 0;
  if (text != kNoColour) SetTextColor(dc, text);
  if (background != kNoColour) SetBkColor(dc, background);
  return reinterpret_cast<INT_PTR>(brush);
}

}  // namespace

void CreatePage(HWND page) {
  const u8* layout = PageLayoutOf(gState.pageId);
  gPage.background = ReadU32(layout + kPageBackgroundColourAt);
  gPage.text = ReadU32(layout + kPageTextColourAt);
  gPage.edit = ReadU32(layout + kPageEditColourAt);
  gPage.pageBrush = BrushOr(gPage.background, COLOR_BTNFACE);
  gPage.editBrush = BrushOr(gPage.edit, COLOR_WINDOW);
  gState.pageDialog = page;
  u32 count = 0;
  const u8* controls = LayoutControls(layout, kPageControlCountAt, kPageControlsAt, &count);
  CreateControls(page, count, controls, gPage.background, gPage.edit);
  PanelPlaces places = PlacePanels(static_cast<i32>(SettingsField(kSettingsFrameWidthAt)),
                                   static_cast<i32>(SettingsField(kSettingsFrameHeightAt)),
                                   static_cast<i32>(SettingsField(kSettingsButtonBarHeightAt)),
                                   static_cast<i32>(ReadU32(layout + kBannerHeightAt)),
                                   static_cast<i32>(ReadU32(layout + kSidePanelWidthAt)));
  SetWindowPos(page, nullptr, places.page.left, places.page.top, places.page.width,
               places.page.height, SWP_NOZORDER | SWP_NOACTIVATE);
}

INT_PTR CALLBACK CommonPageProc(HWND page, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      CreatePage(page);
      PageInit(page, kAllButtons);
      // FALSE keeps Windows from giving the first control the default focus.
      return FALSE;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORMSGBOX:
      return ColourRequest(reinterpret_cast<HDC>(wParam), gPage.text, gPage.background,
                           gPage.pageBrush);
    case WM_CTLCOLOREDIT:
      return ColourRequest(reinterpret_cast<HDC>(wParam), gPage.text, gPage.edit, gPage.editBrush);
    // The brushes belong to this page; deleting them and nulling the fields lets the next
    // CreatePage start from empty handles.
    case WM_DESTROY:
      ReleaseBrush(&gPage.pageBrush);
      ReleaseBrush(&gPage.editBrush);
      return FALSE;
  }
  // Every other message falls back to the dialog manager's default handling.
  return FALSE;
}

}  // namespace lading
