#include <shlobj.h>

#include "core/install_state.h"
#include "core/paths.h"
#include "folders/system_folders.h"
#include "formats/package_format.h"
#include "install/checks/disk_space_check.h"
#include "install/checks/folder_checks.h"
#include "install/checks/required_file.h"
#include "install/checks/space_info.h"
#include "messages/messages.h"
#include "messages/text_table.h"
#include "package/package_fields.h"
#include "platform/file.h"
#include "platform/text.h"
#include "wizard/common_page.h"
#include "wizard/controls.h"
#include "wizard/pages/folder_page_rules.h"
#include "wizard/pages/page_procedures.h"
#include "wizard/run_wizard.h"

namespace lading {
namespace {

constexpr i32 kCheckedParagraphs = 3;  // paragraphs 1001 to 1003 give way to the checking text
constexpr i32 kSpaceNeededLabel = 6, kSpaceAvailableLabel = 7, kSpaceFormat = 8;
constexpr i32 kBrowseTitle = 1;
// The shell's folder dialog as Windows 2000 and later offer it (older shells ignore the bit);
// the messages are those of shell32 4.71, defined here for the Windows 95 headers.
constexpr UINT kNewDialogStyle = 0x40;
constexpr UINT kBrowserInitialised = 1, kBrowserSelectionChanged = 2;
constexpr UINT kBrowserEnableOk = WM_USER + 101, kBrowserSetSelection = WM_USER + 102;

void ShowAmount(HWND page, i32 id, u32 megabytes) {
  char text[64];
  FormatWithNumber(text, sizeof text, GetText(FolderPage, kSpaceFormat), static_cast<i32>(megabytes));
  SetDlgItemTextA(page, id, text);
}

void ShowSpaceInfo(HWND page) {
  SpaceInfo space = MeasureSpaceInfo();
  ShowAmount(page, kSpaceNeededId, space.neededMB);
  ShowAmount(page, kSpaceAvailableId, space.freeMB);
}

// While the disk is measured, the second paragraph says so and the two after it are empty.
void ShowChecking(bool busy) {
  HWND page = static_cast<HWND>(gState.pageDialog);
  for (i32 i = 1; i < 1 + kCheckedParagraphs; ++i) {
    const char* text = GetText(FolderPage, kFirstParagraphText + i);
    if (busy) text = i == 1 ? GetText(kMessageSection, kCheckingFolderText) : "";
    SetControlText(page, kFirstParagraphId + i, text);
  }
  // The measuring can take a while on a slow disk: the text shows before it starts.
  if (busy) RedrawWindow(page, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

int CALLBACK BrowserEvent(HWND browser, UINT message, LPARAM lParam, LPARAM start) {
  const char* startPath = reinterpret_cast<const char*>(start);
  if (message == kBrowserInitialised) {
    bool enter = startPath[0] && IsExistingFolder(startPath);
    if (enter) SendMessageA(browser, kBrowserSetSelection, TRUE, start);
    SendMessageA(browser, kBrowserEnableOk, 0, enter);
  } else if (message == kBrowserSelectionChanged) {
    char path[MAX_PATH];
    path[0] = 0;
    bool named = SHGetPathFromIDListA(reinterpret_cast<LPCITEMIDLIST>(lParam), path) && path[0];
    SendMessageA(browser, kBrowserEnableOk, 0, named);
  }
  return 0;
}

void Browse(HWND page) {
  char start[kPathCapacity], display[kPathCapacity], chosen[kPathCapacity];
  GetDlgItemTextA(page, kFolderEditId, start, sizeof start);
  CopyText(display, start, sizeof display);
  BROWSEINFOA browse = {};
  browse.hwndOwner = page;
  browse.pszDisplayName = display;
  browse.lpszTitle = GetText(kMessageSection, kBrowseTitle);
  browse.ulFlags = kNewDialogStyle;
  browse.lpfn = BrowserEvent;
  browse.lParam = reinterpret_cast<LPARAM>(start);
  LPITEMIDLIST picked = SHBrowseForFolderA(&browse);
  if (!picked || !TakeShellItemPath(picked, chosen)) return;
  RemoveBackslash(chosen);
  CopyText(gState.installFolder, chosen, kPathCapacity);
  SetDlgItemTextA(page, kFolderEditId, chosen);
}

// The folder the user gave: the edit box's text. A layout without the edit box leaves the
// proposed folder as it is.
void TakeEditedFolder(HWND page) {
  if (GetDlgItem(page, kFolderEditId))
    GetDlgItemTextA(page, kFolderEditId, gState.installFolder, kPathCapacity);
}

void OpenFolderPage(HWND page) {
  CreatePage(page);
  PageInit(page, kAllButtons);
  char shown[kPathCapacity];
  FolderForEditBox(gState.installFolder, shown);
  SetDlgItemTextA(page, kFolderEditId, shown);
  AddBackslash(gState.installFolder);  // the edit box's change notice took the shown form
  gState.folderChecked = false;
  SetControlText(page, kSpaceNeededLabelId, GetText(FolderPage, kSpaceNeededLabel));
  SetControlText(page, kSpaceAvailableLabelId, GetText(FolderPage, kSpaceAvailableLabel));
  ShowSpaceInfo(page);
  SetDlgItemTextA(page, kBrowseButtonId, "...");
  HWND edit = GetDlgItem(page, kFolderEditId);
  if (!(CurrentLanguageFlags() & FolderChangeable)) {
    SendMessageA(edit, EM_SETREADONLY, TRUE, 0);
    EnableWindow(GetDlgItem(page, kBrowseButtonId), FALSE);
    FocusButton(kNextButtonId);
  } else if (gState.installFolder[0] && edit) {
    FocusButton(kNextButtonId);
  } else {
    SetFocus(edit);
  }
}

}  // namespace

INT_PTR CALLBACK FolderPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    OpenFolderPage(page);
    return FALSE;
  }
  if (message != WM_COMMAND) return CommonPageProc(page, message, wParam, lParam);
  i32 id = LOWORD(wParam);
  if (id == kFolderEditId) {
    TakeEditedFolder(page);
    ShowSpaceInfo(page);
    return HandledCommand(page);
  }
  if (id == kBrowseButtonId && HIWORD(wParam) == BN_CLICKED) {
    Browse(page);
    return HandledCommand(page);
  }
  if (id == kNextButtonId && gState.forcedPage == kNoForcedPage) {
    TakeEditedFolder(page);
    const FolderCheckSteps steps = {PrepareInstallFolder, CheckRequiredFile, CheckDiskSpace,
                                    ShowChecking};
    if (!FolderMayBeLeft(steps)) return HandledCommand(page);
  }
  return CommonPageProc(page, message, wParam, lParam);
}

}  // namespace lading
