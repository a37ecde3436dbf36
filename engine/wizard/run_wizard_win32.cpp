#include <windows.h>

#include "core/install_state.h"
#include "core/page_sequence.h"
#include "formats/package_format.h"
#include "install/extraction/extract_next_step.h"
#include "install/extraction/install_silently.h"
#include "install/finish/finish_installation.h"
#include "messages/pump.h"
#include "messages/text_table.h"
#include "platform/text.h"
#include "wizard/controls.h"
#include "wizard/formatted_text/links.h"
#include "wizard/frame.h"
#include "wizard/page_loop.h"
#include "wizard/run_wizard.h"
#include "wizard/window_geometry.h"
#include "wizard/wizard_settings.h"

namespace lading {
namespace {

constexpr i32 kFirstParagraph = 1000, kParagraphs = 4;
constexpr u32 kAllButtons = kBackButtonBit | kNextButtonBit | kCancelButtonBit;

struct PageColours {
  HBRUSH pageBrush, editBrush;
  u32 background, text, edit;
};
PageColours gPage;

HBRUSH BrushOr(u32 colour, int systemColour) {
  return CreateSolidBrush(colour == kNoColour ? GetSysColor(systemColour) : colour);
}

void ReleaseBrush(HBRUSH* brush) {
  if (*brush) DeleteObject(*brush);
  *brush = nullptr;
}

void ShowPageTitle() {
  HWND main = static_cast<HWND>(gState.mainWindow);
  const char* caption = GetText(7, 0);
  SetWindowTextA(main, caption);
  const char* title = GetText(gState.pageId, 0);
  if (!title[0]) return;
  bool titlesInCaption = gState.currentRecord &&
                         (ReadU32(gState.currentRecord + kWizardFlagsAt) & TitlesInCaption);
  if (FullScreenModeSet()) {
    SetWindowTextA(static_cast<HWND>(gState.wizardFrame), titlesInCaption ? title : caption);
  } else if (titlesInCaption) {
    char text[512];
    CopyText(text, caption, sizeof(text));
    AppendText(text, " - ", sizeof(text));
    AppendText(text, title, sizeof(text));
    SetWindowTextA(main, text);
  }
}

// Creation of a page dialog: its colours, its controls, its place below the banner and right
// of the side panel.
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

INT_PTR ColourRequest(HDC dc, u32 text, u32 background, HBRUSH brush) {
  if (text == kNoColour && background == kNoColour) return 0;
  if (text != kNoColour) SetTextColor(dc, text);
  if (background != kNoColour) SetBkColor(dc, background);
  return reinterpret_cast<INT_PTR>(brush);
}

// The behaviour every page shares: its paragraphs, captions and buttons.
INT_PTR CALLBACK CommonPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      CreatePage(page);
      PageInit(page, kAllButtons);
      return FALSE;
    case WM_NOTIFY: return HandleRichEditNotification(reinterpret_cast<void*>(lParam));
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORMSGBOX:
      return ColourRequest(reinterpret_cast<HDC>(wParam), gPage.text, gPage.background,
                           gPage.pageBrush);
    case WM_CTLCOLOREDIT:
      return ColourRequest(reinterpret_cast<HDC>(wParam), gPage.text, gPage.edit, gPage.editBrush);
    case WM_DESTROY:
      ReleaseBrush(&gPage.pageBrush);
      ReleaseBrush(&gPage.editBrush);
      return FALSE;
  }
  return FALSE;
}

i32 RunPage(DLGPROC procedure) {
  FillPanelsForPage(PageLayoutOf(gState.pageId));
  gState.pageResult = kPageUndecided;
  HWND page = CreateDialogParamA(static_cast<HINSTANCE>(gState.instance), MAKEINTRESOURCEA(0x70),
                                 static_cast<HWND>(gState.wizardFrame), procedure, 0);
  if (!page) return kPageEnd;
  while (gState.pageResult == kPageUndecided) {
    PumpMessages(!gState.copyStarted);
    if (gState.pageResult == kPageUndecided && gState.copyStarted && ExtractNextStep() == 0)
      FinishInstallation();
  }
  gState.pageDialog = nullptr;
  DestroyWindow(page);
  return gState.pageResult == kPageUndecided ? kPageEnd : gState.pageResult;
}

i32 RunCommonPage(u16) { return RunPage(CommonPageProc); }

}  // namespace

void PageInit(void* pageDialog, u32 mask) {
  gState.pageDialog = pageDialog;
  ClearLinkTables();
  ShowPageTitle();
  for (i32 i = 0; i < kParagraphs; ++i)
    if (GetDlgItem(static_cast<HWND>(pageDialog), kFirstParagraph + i))
      SetControlText(pageDialog, kFirstParagraph + i, GetText(gState.pageId, 2 + i));
  SetButtonCaption(1045, 0);
  SetButtonCaption(1, 1);
  SetButtonCaption(2, 2);
  SetButtons(CompleteButtonMask(mask));
}

void VetoCommand(void* dialog) { SetWindowLongA(static_cast<HWND>(dialog), DWL_MSGRESULT, 1); }

void RunWizard() {
  PageLoopSteps steps = {RunCommonPage, InstallSilently};
  RunPageLoop(steps);
}

}  // namespace lading
