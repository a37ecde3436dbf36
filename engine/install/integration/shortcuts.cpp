// Shortcuts to installed files: a start-menu shortcut in each folder of an entry's folder list
// and one on the desktop, each a shell link saved by the shell. A shortcut that cannot be made
// (its folder cannot be created, the shell refuses it) is passed over without a message; the
// others still go. Each one made is recorded in the log's shortcut section, unless its entry
// is not to be uninstalled, so that the uninstaller removes it and the folders made for it.
#include "install/integration/shortcuts.h"

#include <string.h>

#include "core/install_state.h"
#include "core/paths.h"
#include "folders/folder_variables.h"
#include "folders/system_folders.h"
#include "formats/recorded_path_rules.h"
#include "formats/uninstall_data_format.h"
#include "install/checks/folder_checks.h"
#include "install/extraction/destination_path.h"
#include "install/integration/shortcut_place.h"
#include "package/entry_fields.h"
#include "package/file_entry.h"
#include "platform/memory.h"
#include "platform/shell_link.h"
#include "platform/text.h"

namespace lading {
namespace {

// The shortcut section on its way into the log: its header is written at the first record
// and completed, with the count, at the end. The first failed write ends the writing.
struct ShortcutLog {
  FileHandle file;
  u32 sectionStart;  // 0 while the section is not started
  u32 count;
  WriteResult result;
};

void PutLog(ShortcutLog* log, const void* bytes, u32 count) {
  if (log->result == WriteResult::Written) log->result = WriteAll(log->file, bytes, count);
}

void PutSectionHeader(ShortcutLog* log, u32 length) {
  u8 header[kSectionHeaderSize + 4];
  WriteU16(header, kShortcutsSection);
  WriteU16(header + 2, 0);
  WriteU32(header + 4, length);
  WriteU32(header + 8, log->count);
  PutLog(log, header, sizeof header);
}

// Writes the record of the link at `linkPath`, whose folder part is `folderLength` long with
// its "\". A record that the uninstaller would read as damaged (and for which it would remove
// nothing at all) is not written: the shortcut then stays.
void RecordShortcut(ShortcutLog* log, u8 depth, char* linkPath, u32 folderLength) {
  const char* name = linkPath + folderLength;
  linkPath[folderLength - 1] = 0;
  u32 folderSize = folderLength - 1;
  u32 nameSize = TextLength(name);
  if (!IsSafeRecordedFolder(linkPath, folderSize) || !IsShortcutFileName(name, nameSize)) return;
  if (log->result == WriteResult::Written && log->sectionStart == 0) {
    log->sectionStart = FilePosition(log->file);
    if (log->sectionStart == 0xFFFFFFFFu) log->result = WriteResult::Failed;
    PutSectionHeader(log, 0);
  }
  u8 record[1 + 2 + kPathCapacity + 2 + kPathCapacity];
  record[0] = depth;
  WriteU16(record + 1, static_cast<u16>(folderSize));
  memcpy(record + 3, linkPath, folderSize);
  WriteU16(record + 3 + folderSize, static_cast<u16>(nameSize));
  memcpy(record + 5 + folderSize, name, nameSize);
  PutLog(log, record, 5 + folderSize + nameSize);
  if (log->result == WriteResult::Written) ++log->count;
}

// Goes back to the section's header to give it its length and count.
void CompleteSection(ShortcutLog* log) {
  if (log->sectionStart == 0 || log->result != WriteResult::Written) return;
  u32 end = FilePosition(log->file);
  if (end == 0xFFFFFFFFu || !SeekFile(log->file, log->sectionStart)) {
    log->result = WriteResult::Failed;
    return;
  }
  PutSectionHeader(log, end - log->sectionStart - kSectionHeaderSize);
  if (log->result == WriteResult::Written && !SeekFile(log->file, end))
    log->result = WriteResult::Failed;
}

// The special folder of `place` into `folder`, with the Quick Launch part where it asks for
// one. Where the shell cannot name the Application Data folder (Windows 95 without the
// desktop update), Quick Launch is looked for where those systems keep it.
bool FindSpecialFolder(const ShortcutPlace& place, bool allUsers, char* folder) {
  bool found = GetShellFolder(folder, place.folderId);
  if (!found && place.quickLaunch) {
    if (!allUsers) {
      found = !gState.ntFamily && LookupWindowsFolder(folder) &&
              AppendText(folder, "\\Application Data", kPathCapacity);
    } else if (GetShellFolder(folder, kFolderAppData)) {
      // "...\Profiles\user\Application Data" becomes "...\Profiles\All Users\Application Data".
      found = CutAtLastBackslash(folder) && CutAtLastBackslash(folder) &&
              AppendText(folder, "\\All Users\\Application Data", kPathCapacity);
      if (!found) return CopyText(folder, "c:\\", kPathCapacity) != 0;
    }
  }
  if (!found) return false;
  return !place.quickLaunch ||
         AppendText(folder, "\\Microsoft\\Internet Explorer\\Quick Launch", kPathCapacity);
}

// On entry `link` names the target and the link's other fields. On exit the shortcut named
// `fileName` is saved in the folder that `folderText` names (created when missing; it stays
// the current folder) and recorded in `log` when one is given.
void CreateShortcut(const char* folderText, const char* fileName, ShellLinkFields* link,
                    u32 showMode, bool allUsers, ShortcutLog* log) {
  if (!gState.ntFamily) allUsers = false;
  ShortcutPlace place = ChooseShortcutPlace(folderText, allUsers);
  char path[kPathCapacity];
  if (!FindSpecialFolder(place, allUsers, path)) return;
  if (place.subfolder[0]) {
    AddBackslash(path);
    if (!AppendText(path, place.subfolder, kPathCapacity)) return;
  }
  RemoveBackslash(path);
  if (!SetCurrentFolder(path)) {
    AddBackslash(path);
    CreateFolderPath(path);
    if (!SetCurrentFolder(path)) return;
  }
  AddBackslash(path);
  u32 folderLength = TextLength(path);
  // A cut name would be another file.
  if (path[folderLength - 1] != '\\' || !AppendText(path, fileName, kPathCapacity)) return;
  link->showCommand = ShortcutShowCommand(showMode);
  char saved[kPathCapacity];
  if (SaveShellLink(*link, path, saved) < 0) return;
  if (saved[0]) {
    KeepSavedExtension(path, saved);
  } else if (!FileExists(path)) {
    // The shell did not say which name it used: a link to an MS-DOS program is a ".pif".
    char* extension = path + TextLength(path) - 4;
    if (extension > path + folderLength && EqualNoCase(extension, ".lnk")) {
      CopyText(extension, ".pif", 5);
      if (!FileExists(path)) CopyText(extension, ".lnk", 5);
    }
  }
  if (log) RecordShortcut(log, static_cast<u8>(place.depth), path, folderLength);
}

// The icon file `iconFile` below the icon base folder: the setup program's folder for an
// entry kept beside it (SourceResident), else the install folder. Empty when there is no icon
// file or the path does not fit.
void BuildIconPath(char* iconPath, const char* iconFile, u32 entryFlags) {
  iconPath[0] = 0;
  if (!iconFile[0]) return;
  CopyText(iconPath, (entryFlags & SourceResident) ? gState.sourcePath : gState.installFolder,
           kPathCapacity);
  if (entryFlags & SourceResident) CutToFolder(iconPath);
  AddBackslash(iconPath);
  if (!AppendText(iconPath, iconFile, kPathCapacity)) iconPath[0] = 0;
}

// The arguments text with its folder variables expanded, in a block the caller releases;
// null when there is no memory for it.
char* ExpandedArguments(const char* text) {
  u32 capacity = ExpandVariables(nullptr, text, 65500) + 1;
  char* expanded = static_cast<char*>(Allocate(capacity));
  if (expanded) ExpandVariables(expanded, text, capacity);
  return expanded;
}

// One start-menu or desktop shortcut of an entry: strings `nameIndex` (its file name),
// `nameIndex` + 1 (arguments) and `nameIndex` + 2 (icon), in each folder of `folders`, a list
// separated by ";" that ends at its end or at a ";" followed by nothing.
void CreateEntryShortcuts(const u8* entry, u32 nameIndex, const char* folders, ShellLinkFields* link,
                          u32 showMode, bool allUsers, ShortcutLog* log) {
  const char* name = FileEntryString(entry, nameIndex);
  if (!name[0]) return;
  char iconPath[kPathCapacity];
  BuildIconPath(iconPath, FileEntryString(entry, nameIndex + 2), FileEntryFlags(entry));
  char* arguments = ExpandedArguments(FileEntryString(entry, nameIndex + 1));
  if (!arguments) return;
  link->arguments = arguments;
  link->iconFile = iconPath;
  for (const char* at = folders;;) {
    const char* end = FindFirst(at, ';');
    u32 length = end ? static_cast<u32>(end - at) : TextLength(at);
    char folderText[kPathCapacity];
    if (length < kPathCapacity) {
      CopyText(folderText, at, length + 1);
      CreateShortcut(folderText, name, link, showMode, allUsers, log);
    }
    if (!end || !end[1]) break;
    at = end + 1;
  }
  Release(arguments);
}

}  // namespace

// On entry the entries' files are in place and `logFile`, when valid, is positioned at the end
// of the log written so far. On exit every shortcut that could be made exists, and the log,
// when one is given and any shortcut was recorded, ends with the complete shortcut section.
WriteResult CreateShortcuts(FileHandle logFile) {
  ShortcutLog log = {logFile, 0, 0, WriteResult::Written};
  FileTableWalk walk = WalkCurrentFileTable();
  while (const u8* entry = NextFileEntry(&walk)) {
    if (!EntryAppliesTo(entry, gState.osClass)) continue;
    if (!FileEntryString(entry, MenuShortcutNameString)[0] &&
        !FileEntryString(entry, DesktopShortcutNameString)[0])
      continue;
    GetDestinationPath(entry);
    char target[kPathCapacity];
    char folder[kPathCapacity];
    CopyText(target, gState.workPath, kPathCapacity);
    CopyText(folder, target, kPathCapacity);
    if (!target[0]) continue;
    if (!CutAtLastBackslash(folder)) folder[0] = 0;
    u32 flags = FileEntryFlags(entry);
    u32 options = FileEntryFileOptions(entry);
    ShortcutLog* entryLog = IsValidFile(logFile) && !(flags & NoUninstall) ? &log : nullptr;
    ShellLinkFields link = {target, folder, "", "", FileEntryShortcutValue(entry), 0};
    CreateEntryShortcuts(entry, MenuShortcutNameString,
                         FileEntryString(entry, ShortcutFoldersString), &link,
                         options & MenuShortcutShowBits, (flags & MenuShortcutOption) != 0,
                         entryLog);
    link.iconIndex = 0;
    CreateEntryShortcuts(entry, DesktopShortcutNameString, "#Desktop#", &link,
                         (options & DesktopShortcutShowBits) >> 2,
                         (flags & DesktopShortcutOption) != 0, entryLog);
  }
  CompleteSection(&log);
  return log.result;
}

}  // namespace lading
