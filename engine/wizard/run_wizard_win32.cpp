/*
 * Runs the wizard's pages. RunWizard gives the page loop two steps: one that shows a page and one
 * that installs silently. Each page is a modeless dialog built from the same template with its own
 * procedure. RunPage pumps messages until the page procedure sets gState.pageResult; once copying
 * has started it also advances the extraction by one step on each pass. PageInit prepares a page
 * dialog: it resets the link tables, the window titles, the paragraphs and the buttons.
 * VetoCommand marks a command as already handled.
 */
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
#include "wizard/common_page.h"
#include "wizard/controls.h"
#include "wizard/formatted_text/links.h"
#include "wizard/frame.h"
#include "wizard/page_loop.h"
#include "wizard/pages/page_procedures.h"
#include "wizard/run_wizard.h"
#include "wizard/wizard_settings.h"

namespace lading {
namespace {

constexpr i32 kFirstParagraph = 1000, kParagraphs = 4;

// The main window always takes text 7.0. In full-screen mode the frame shows either the page title
// or that caption. Otherwise, with TitlesInCaption, the main window reads "caption - title". An
// empty page title stops after the main window's caption.
void ShowPageTitle() {
  HWND main = static_cast<HWND>(gState.mainWindow);
  const char* caption = GetText(7, 0);
  SetWindowTextA(main, caption);
  const char* title = GetText(gState.pageId, 0);
  if (!title[0]) return;
  // With no current language record the flag counts as clear.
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

i32 RunPage(DLGPROC procedure) {
  FillPanelsForPage(PageLayoutOf(gState.pageId));
  gState.pageResult = kPageUndecided;
  HWND page = CreateDialogParamA(static_cast<HINSTANCE>(gState.instance), MAKEINTRESOURCEA(0x70),
                                 static_cast<HWND>(gState.wizardFrame), procedure, 0);
  // A page that cannot be created ends the wizard instead of waiting forever for a result.
  if (!page) return kPageEnd;
  while (gState.pageResult == kPageUndecided) {
    PumpMessages(!gState.copyStarted);
    // The result is checked again because pumping may have decided the page. While copying, each
    // pass extracts one step, and a 0 from ExtractNextStep finishes the installation.
    if (gState.pageResult == kPageUndecided && gState.copyStarted && ExtractNextStep() == 0)
      FinishInstallation();
  }
  // Cleared before the window goes, so code reading gState.pageDialog sees no page.
  gState.pageDialog = nullptr;
  DestroyWindow(page);
  return gState.pageResult == kPageUndecided ? kPageEnd : gState.pageResult;
}

i32 RunPageOf(u16 pageId) { return RunPage(PageProcedure(pageId)); }

// A passive run shows the progress page alone: the pages before it pass as if Next was
// pressed with what they show by default, and the wizard ends where the finish page would be.
i32 RunProgressPageOnly(u16 pageId) {
  // For example, the welcome page yields kPageNext without ever being shown, and the finish page
  // yields kPageEnd.
  if (pageId == kProgressPage) return RunPageOf(pageId);
  return pageId == kFinishPage ? kPageEnd : kPageNext;
}

}  // namespace

void PageInit(void* pageDialog, u32 mask) {
  gState.pageDialog = pageDialog;
  ClearLinkTables();
  ShowPageTitle();
  // Only paragraph controls present on the page are filled: control 1000 + i gets text i + 2 of
  // the page's section, so 1003 shows text 5.
  for (i32 i = 0; i < kParagraphs; ++i)
    if (GetDlgItem(static_cast<HWND>(pageDialog), kFirstParagraph + i))
      SetControlText(pageDialog, kFirstParagraph + i, GetText(gState.pageId, 2 + i));
  // Ids 1045, 1 and 2 are Back, Next and Cancel, and 0, 1 and 2 are their caption indexes.
  SetButtonCaption(1045, 0);
  SetButtonCaption(1, 1);
  SetButtonCaption(2, 2);
  SetButtons(CompleteButtonMask(mask));
}

// DWL_MSGRESULT is the value the dialog procedure's caller receives for the current message.
void VetoCommand(void* dialog) { SetWindowLongA(static_cast<HWND>(dialog), DWL_MSGRESULT, 1); }

void RunWizard() {
  // In a passive run only the progress page is shown; every other mode shows the page itself.
  PageLoopSteps steps = {gState.unattendedMode == kPassive ? RunProgressPageOnly : RunPageOf,
                         InstallSilently};
  RunPageLoop(steps);
}

}  // namespace lading
