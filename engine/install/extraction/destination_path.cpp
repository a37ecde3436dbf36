#include "install/extraction/destination_path.h"
#include "install/extraction/file_lock.h"

#include "package/file_entry.h"
#include "folders/folder_variables.h"
#include "folders/system_folders.h"
#include "platform/text.h"
#include "core/install_state.h"
#include "core/outcome.h"
#include "core/paths.h"
#include "install/extraction/extract_work_file.h"

namespace lading {
namespace {

const char* InstallFolder() { return gState.installFolder ? gState.installFolder : ""; }

// The setup program's folder with `name` in place of the program's own file name. False when
// that does not fit.
bool SourceResidentPath(char* path, const char* name) {
  CopyText(path, gState.sourcePath ? gState.sourcePath : "", kPathCapacity);
  CutToFolder(path);
  return AppendText(path, name, kPathCapacity);
}

i32 Refuse(i32 result) {
  gState.workPath[0] = 0;
  return result;
}

// Puts the rule's base folder into `path`, which holds installFolder on entry and keeps it
// when the system cannot name the folder. `inUse` receives the version service's answer.
// False when the expanded custom folder does not fit.
bool ChooseBaseFolder(const DestinationRule& rule, const u8* entry, const char* baseName,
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
      if (ExpandVariables(folder, FileEntryString(entry, CustomFolderString),
                          sizeof folder) >= sizeof folder)
        return false;
      found = folder[0] != 0;
      break;
  }
  if (found) CopyText(path, folder, kPathCapacity);
  return true;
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
// holds its destination path, or is empty when the result is kDestinationTooLong: a path cut
// to fit its buffer can name another, unrelated file ("x.ini.default" cut to "x.ini"), which
// the replacement would then delete.
i32 GetDestinationPath(const u8* entry) {
  char* path = gState.workPath;
  CopyText(path, InstallFolder(), kPathCapacity);
  const char* name = FileEntryString(entry, NameString);
  if (FileEntryFlags(entry) & SourceResident)
    return SourceResidentPath(path, name) ? kDestinationFree : Refuse(kDestinationTooLong);
  DestinationRule rule = RuleForDestinationKind(FileEntryDestinationKind(entry));
  const char* baseName = FileNamePart(name);
  bool inUse = false;
  if (!ChooseBaseFolder(rule, entry, baseName, path, &inUse)) return Refuse(kDestinationTooLong);
  AddBackslash(path);
  u32 length = TextLength(path);
  if ((length > 0 && path[length - 1] != '\\') ||
      !AppendText(path, rule.wholeName ? name : baseName, kPathCapacity))
    return Refuse(kDestinationTooLong);
  if (!rule.sharedPlace) return kDestinationFree;
  return (inUse || IsFileLocked(path)) ? kDestinationInUse : kDestinationFree;
}

void RefuseDestination(const u8* entry) {
  SetOutcome(kOutcomeCannotCreate, FileEntryString(entry, NameString));
}

void ResolveFileReference(char* destination, const char* text) {
  char* result = gState.workPath;
  bool named = false;
  if (text[0]) {
    FileTableWalk walk = WalkCurrentFileTable();
    while (const u8* entry = NextFileEntry(&walk)) {
      if (EqualNoCase(text, FileEntryString(entry, NameString))) {
        GetDestinationPath(entry);
        named = true;
        break;
      }
    }
  }
  if (!named) ExpandVariables(result, text, kPathCapacity);
  if (destination != result) CopyText(destination, result, kPathCapacity);
}

}  // namespace lading
