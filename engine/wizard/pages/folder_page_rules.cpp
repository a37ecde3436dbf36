/*
 * Decides how the destination folder is shown, and whether Next may leave the folder page. It runs
 * the supplied steps in a fixed order and shows a section 7 notice for each refusal.
 */
#include "wizard/pages/folder_page_rules.h"

#include "core/install_state.h"
#include "core/paths.h"
#include "install/checks/disk_space_check.h"
#include "messages/messages.h"
#include "messages/text_table.h"
#include "platform/text.h"

namespace lading {
namespace {

// A notice of section 7 when the text is there; an empty text is a message switched off.
void Notice(i32 index) {
  const char* text = GetText(kMessageSection, index);
  if (text[0]) ShowMessage(text, kNoticeStyle);
}

}  // namespace

void FolderForEditBox(char* folder, char* shown) {
  CopyText(shown, folder, kPathCapacity);
  RemoveBackslash(shown);
  AddBackslash(folder);
}

bool FolderMayBeLeft(const FolderCheckSteps& steps) {
  i32 prepared = steps.prepareFolder();
  if (prepared != 0) {
    if (prepared != -1) Notice(prepared);
    return false;
  }
  if (!steps.requiredFilePresent()) {
    Notice(kRequiredFileMissing);
    return false;
  }
  // folderChecked is set before the disk is measured, so it stays true even when a space check
  // below keeps the page.
  gState.folderChecked = true;
  steps.showChecking(true);
  u32 space = steps.checkDiskSpace();
  steps.showChecking(false);
  // Too little space only asks. A refusal keeps the page, but an agreement still lets a file in
  // use stop Next afterwards.
  if ((space & kSpaceShort) && !AskThenNotify(kDiskSpaceQuestion, 0)) return false;
  if (space & kReplaceAtOnceInUse) {
    char message[kMessageCapacity];
    FormatFileMessage(message, kFileInUseMessage);
    ShowMessage(message, kFileInUseStyle);
    return false;
  }
  return true;
}

}  // namespace lading
