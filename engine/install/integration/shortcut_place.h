// The decisions behind a shortcut, kept apart from the calls that make it: which special folder
// and subfolder a folder text names, the show command of a show mode, and the link name that
// the shell actually saved.
#pragma once

#include "platform/types.h"

namespace lading {

// CSIDL_ values of the folders that shortcuts go to.
constexpr i32 kFolderPrograms = 0x02;
constexpr i32 kFolderStartup = 0x07;
constexpr i32 kFolderStartMenu = 0x0b;
constexpr i32 kFolderCommonStartMenu = 0x16;
constexpr i32 kFolderCommonPrograms = 0x17;
constexpr i32 kFolderCommonStartup = 0x18;

struct ShortcutPlace {
  i32 folderId;           // the special folder (a CSIDL_ value)
  const char* subfolder;  // inside the folder text; empty when the link lies in the folder
  u32 depth;              // the "\" in the subfolder
  bool quickLaunch;       // the Quick Launch folder below folderId (an AppData folder)
};

// The place a folder text names, compared without case: "#Start Menu#[\sub]", "#Startup#",
// "#QuickLaunch#", "#Desktop#[\sub]", and anything else a subfolder of the Programs folder
// (the all-users forms with `allUsers`).
ShortcutPlace ChooseShortcutPlace(const char* folderText, bool allUsers);

// The SW_ value of a show mode: 1 minimized without activation, 2 maximized, else normal.
i32 ShortcutShowCommand(u32 showMode);

// `linkPath` (260 bytes) takes the extension of `savedName`, the path the shell reports having
// saved, when both have one and the saved one is not longer (".lnk" becomes ".pif").
void KeepSavedExtension(char* linkPath, const char* savedName);

}  // namespace lading
