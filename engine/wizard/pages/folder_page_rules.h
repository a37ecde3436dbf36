// The destination folder page's decisions, apart from its windows: how the folder is shown in
// the edit box, and the checks that Next runs before the wizard may leave the page.
#pragma once

#include "platform/types.h"

namespace lading {

// Texts of section 7 that the folder checks show.
constexpr i32 kCheckingFolderText = 4;
constexpr i32 kDiskSpaceQuestion = 11;
constexpr i32 kFileInUseMessage = 10;
constexpr i32 kRequiredFileMissing = 35;
constexpr u32 kFileInUseStyle = 0x20;  // MB_ICONQUESTION with OK only

// Writes into `shown` (kPathCapacity bytes) the folder as the edit box shows it: `folder`
// without its final "\", which a drive root such as "C:\" keeps. `folder` itself gets its
// final "\" (the one form in which the install folder is kept).
void FolderForEditBox(char* folder, char* shown);

// The work of the checks, replaceable so that each answer can be given in a test.
struct FolderCheckSteps {
  i32 (*prepareFolder)();          // PrepareInstallFolder: 0, a message index, or -1
  bool (*requiredFilePresent)();   // CheckRequiredFile
  u32 (*checkDiskSpace)();         // CheckDiskSpace: kSpaceShort, kReplaceAtOnceInUse
  void (*showChecking)(bool busy);  // the page's paragraphs while the disk is measured
};

// Next on the folder page: the folder is prepared (a refusal is shown as message 7.n, a
// declined creation silently), the required file must exist (7.35), the disk is measured
// (folderChecked set), too little space asks 7.11 and a file in use that must be replaced at
// once is named by 7.10. True when the wizard may go on to the next page.
bool FolderMayBeLeft(const FolderCheckSteps& steps);

}  // namespace lading
