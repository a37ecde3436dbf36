#include "install/extraction/destination_path.h"
#include "install/extraction/file_lock.h"

#include "package/file_entry.h"
#include "folders/folder_variables.h"
#include "folders/system_folders.h"
#include "platform/text.h"
#include "core/install_state.h"

namespace lading {
namespace {

const char* InstallFolder() { return gState.installFolder ? gState.installFolder : ""; }

// The part of `name` after its last "\".
const char* BaseName(const char* name) {
  const char* last = FindLast(name, '\\');
  return last ? last + 1 : name;
}

// The setup program's folder with `name` in place of the program's own file name.
void SourceResidentPath(char* path, const char* name) {
  CopyText(path, gState.sourcePath ? gState.sourcePath : "", kPathCapacity);
  char* last = const_cast<char*>(FindLast(path, '\\'));
  if (last)
    last[1] = 0;
  else
    path[0] = 0;
  AppendText(path, name, kPathCapacity);
}

// Puts the rule's base folder into `path`, which holds installFolder on entry and keeps it
// when the system cannot name the folder. `inUse` receives the version service's answer.
void ChooseBaseFolder(const DestinationRule& rule, const u8* entry, const char* baseName,
                      char* path, bool* inUse) {
  char folder[kPathCapacity];
  bool found = false;
  switch (rule.folder) {
    case DestinationFolder::InstallFolder:
      break;
    case DestinationFolder::WindowsFolder:
      found = LookupWindowsFolder(folder);
      break;
    case DestinationFolder::SharedFileFolder: {
      char application[kPathCapacity];
      CopyText(application, InstallFolder(), sizeof application);
      RemoveBackslash(application);
      found = FindSharedFileFolder(baseName, application, folder, inUse) ||
              LookupSystemFolder(folder);
      break;
    }
    case DestinationFolder::ShellFolder:
      found = GetShellFolder(folder, rule.shellFolder);
      break;
    case DestinationFolder::TempFolder:
      found = LookupTempFolder(folder);
      break;
    case DestinationFolder::CustomFolder:
      // Expanded straight from the entry, so a long text that shrinks by expansion is not cut
      // first. An empty result would make the path relative to whatever the current folder
      // is; the install folder stays instead.
      ExpandVariables(folder, FileEntryString(entry, CustomFolderString),
                      sizeof folder);
      found = folder[0] != 0;
      break;
  }
  if (found) CopyText(path, folder, kPathCapacity);
}

}  // namespace

DestinationRule RuleForDestinationKind(DestinationKind destinationKind) {
  switch (destinationKind) {
    case DestinationInstallTree: return {DestinationFolder::InstallFolder, 0, true, false};
    case DestinationWindows: return {DestinationFolder::WindowsFolder, 0, false, false};
    case DestinationSharedSystem: return {DestinationFolder::SharedFileFolder, 0, false, true};
    case DestinationFonts: return {DestinationFolder::ShellFolder, kFolderFonts, false, true};
    case DestinationUserDesktop:
      return {DestinationFolder::ShellFolder, kFolderDesktopDirectory, false, false};
    case DestinationCommonDesktop:
      return {DestinationFolder::ShellFolder, kFolderCommonDesktopDirectory, false, false};
    case DestinationTemp: return {DestinationFolder::TempFolder, 0, false, false};
    case DestinationCustom: return {DestinationFolder::CustomFolder, 0, false, false};
    case DestinationDocumentsTree:
      return {DestinationFolder::ShellFolder, kFolderPersonal, true, false};
    case DestinationAppDataTree:
      return {DestinationFolder::ShellFolder, kFolderAppData, true, false};
    default:  // DestinationInstallFolder and every value above the last kind
      return {DestinationFolder::InstallFolder, 0, false, false};
  }
}

// On entry `entry` is a FileEntry with recordSize readable bytes. On exit gState.workPath
// holds its destination path, cut to 259 characters when the name would not fit.
i32 GetDestinationPath(const u8* entry) {
  char* path = gState.workPath;
  CopyText(path, InstallFolder(), kPathCapacity);
  const char* name = FileEntryString(entry, NameString);
  if (FileEntryFlags(entry) & SourceResident) {
    SourceResidentPath(path, name);
    return 0;
  }
  DestinationRule rule = RuleForDestinationKind(FileEntryDestinationKind(entry));
  const char* baseName = BaseName(name);
  bool inUse = false;
  ChooseBaseFolder(rule, entry, baseName, path, &inUse);
  AddBackslash(path);
  AppendText(path, rule.wholeName ? name : baseName, kPathCapacity);
  if (!rule.sharedPlace) return 0;
  return (inUse || IsFileLocked(path)) ? 1 : 0;
}

void ResolveFileReference(char* destination, const char* text) {
  char* result = gState.workPath;
  const u8* entry;
  const u8* tableEnd;
  u32 count;
  bool named = false;
  if (text[0] && CurrentFileTable(&entry, &tableEnd, &count)) {
    for (u32 i = 0; i < count && FileEntryFits(entry, tableEnd); ++i) {
      if (EqualNoCase(text, FileEntryString(entry, NameString))) {
        GetDestinationPath(entry);
        named = true;
        break;
      }
      entry += FileEntryRecordSize(entry);
    }
  }
  if (!named) ExpandVariables(result, text, kPathCapacity);
  if (destination != result) CopyText(destination, result, kPathCapacity);
}

}  // namespace lading
