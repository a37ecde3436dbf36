/*
 * Decides a shortcut's placement. A folder text maps to a special folder, a subfolder and a depth.
 * A show mode maps to an SW_ value. The saved link's extension is copied into the link path.
 */
#include "install/integration/shortcut_place.h"

#include "core/paths.h"
#include "folders/system_folders.h"
#include "platform/text.h"

namespace lading {
namespace {

// The rest of `text` after a prefix of `length` characters, one leading "\" skipped.
const char* AfterPrefix(const char* text, u32 length) {
  // `length` is the prefix's length: 12 for "#Start Menu#", 9 for "#Desktop#".
  text += length;
  return *text == '\\' ? text + 1 : text;
}


}  // namespace

ShortcutPlace ChooseShortcutPlace(const char* folderText, bool allUsers) {
  // By default the whole folder text is a subfolder of the Programs folder.
  ShortcutPlace place = {allUsers ? kFolderCommonPrograms : kFolderPrograms, folderText, 0, false};
  if (StartsWithNoCase(folderText, "#Start Menu#")) {
    place.folderId = allUsers ? kFolderCommonStartMenu : kFolderStartMenu;
    // "#Start Menu#\Games\Old" gives subfolder "Games\Old".
    place.subfolder = AfterPrefix(folderText, 12);
  } else if (EqualNoCase(folderText, "#Startup#")) {
    place.folderId = allUsers ? kFolderCommonStartup : kFolderStartup;
    place.subfolder = "";
  } else if (EqualNoCase(folderText, "#QuickLaunch#")) {
    place.folderId = allUsers ? kFolderCommonAppData : kFolderAppData;
    place.subfolder = "";
    place.quickLaunch = true;
  } else if (StartsWithNoCase(folderText, "#Desktop#")) {
    place.folderId = allUsers ? kFolderCommonDesktopDirectory : kFolderDesktopDirectory;
    place.subfolder = AfterPrefix(folderText, 9);
  }
  // Depth counts backslashes: "Games\Old" has depth 1, an empty subfolder 0.
  for (const char* c = place.subfolder; *c; ++c) place.depth += *c == '\\';
  return place;
}

i32 ShortcutShowCommand(u32 showMode) {
  if (showMode == 1) return 7;  // SW_SHOWMINNOACTIVE
  if (showMode == 2) return 3;  // SW_SHOWMAXIMIZED
  return 1;                     // SW_SHOWNORMAL
}

void KeepSavedExtension(char* linkPath, const char* savedName) {
  // `requested` points into linkPath's file name, so the copy below rewrites its extension in
  // place.
  char* requested = const_cast<char*>(FindLast(FileNamePart(linkPath), '.'));
  const char* saved = FindLast(FileNamePart(savedName), '.');
  // Only a saved extension no longer than the requested one is copied, so linkPath never grows:
  // ".lnk" becomes ".pif".
  if (requested && saved && TextLength(saved) <= TextLength(requested))
    CopyText(requested, saved, TextLength(requested) + 1);
}

}  // namespace lading
