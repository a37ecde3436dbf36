#include "install/extraction/extract_next_step.h"

#include "install/integration/component_registration.h"
#include "install/extraction/destination_path.h"
#include "install/extraction/destination_presence.h"
#include "install/extraction/downloads.h"
#include "install/finish/record_path.h"
#include "package/entry_fields.h"
#include "install/extraction/extract_place_file.h"
#include "install/extraction/extract_rules.h"
#include "install/extraction/extract_work_file.h"
#include "install/replacement/file_compare.h"
#include "package/file_entry.h"
#include "install/checks/folder_checks.h"
#include "core/outcome.h"
#include "package/package_fields.h"
#include "install/extraction/progress.h"
#include "messages/progress_display.h"
#include "messages/setup_log.h"
#include "install/replacement/shared_count.h"
#include "formats/package_format.h"
#include "platform/file.h"
#include "platform/text.h"
#include "core/install_state.h"
#include "core/paths.h"

namespace lading {
namespace {

// What one call knows about the entry it handles.
struct Step {
  u8* entry;
  u16 kind;     // the kind bits, read before the field becomes the status
  bool inUse;   // the destination is a shared system place and in use
};

// Deletes the work file of the entry in progress, if this call made one.
void DropWorkFile() {
  if (gState.tempFilePath[0]) RemoveFile(gState.tempFilePath);
  gState.tempFilePath[0] = 0;
}

i32 Stop() {
  DropWorkFile();
  return 0;
}

// The download phase found its queue done and hands over to the file phase, whose texts the
// progress page shows again. False when the table has no entries.
bool EndDownloadPhase() {
  gState.outcomeCode = kOutcomeSuccess;
  gState.downloadsNeeded = false;
  ShowFileTexts();
  if (gState.entryCount == 0) return false;
  SetProgress(0);
  return true;
}

// Moves to the next entry of the table. Null at the end of the table, or when the table does
// not hold the entry it counts (outcome 31 naming the package).
u8* TakeNextEntry() {
  ++gState.entryIndex;
  if (gState.entryIndex < 0 || static_cast<u32>(gState.entryIndex) >= gState.entryCount)
    return nullptr;
  const u8* first;
  const u8* end;
  u32 count;
  u8* entry = gState.currentEntry;
  if (!CurrentFileTable(&first, &end, &count) || !entry || !FileEntryFits(entry, end)) {
    SetOutcome(kOutcomeInvalidData, gState.packagePath);
    return nullptr;
  }
  gState.currentEntry = entry + FileEntryRecordSize(entry);
  return entry;
}

enum class EarlierLog : u8 { Unknown = 0, None = 1, Present = 2 };

// Whether the file at `path` ends with the end record that an installation's log leaves.
// Unknown when the file is there but cannot be read: taking that for "none" would overwrite
// the earlier uninstaller and its log with a fresh program.
EarlierLog FindEarlierLog(const char* path) {
  FileHandle file = OpenExistingFile(path, OpenMode::ReadShared);
  if (!IsValidFile(file)) {
    u32 error = LastFileError();
    bool absent = error == file_error::kFileNotFound || error == file_error::kPathNotFound;
    return absent ? EarlierLog::None : EarlierLog::Unknown;
  }
  u8 tail[kSectionHeaderSize];
  u32 size = FileSize(file);
  EarlierLog found = EarlierLog::Unknown;
  if (size != 0xFFFFFFFFu && size < sizeof tail) {
    found = EarlierLog::None;
  } else if (size != 0xFFFFFFFFu && SeekFile(file, size - static_cast<u32>(sizeof tail)) &&
             ReadExact(file, tail, sizeof tail)) {
    found = IsUninstallerEndMark(tail) ? EarlierLog::Present : EarlierLog::None;
  }
  CloseFile(&file);
  return found;
}

// The uninstaller entry names where the log will be written. False when an earlier
// uninstaller is to be reused and is there (the entry is then left alone), or when it cannot
// be told whether one is there (outcome 16 naming it).
bool NoteUninstaller() {
  gState.uninstallerLogFile[0] = 0;
  CopyText(gState.uninstallerPath, gState.workPath, kPathCapacity);
  CopyText(gState.uninstallerFolder, gState.workPath, kPathCapacity);
  CutToFolder(gState.uninstallerFolder);
  if (!(CurrentLanguageFlags() & ReuseUninstaller)) return true;
  EarlierLog earlier = FindEarlierLog(gState.workPath);
  if (earlier == EarlierLog::Unknown) SetOutcome(kOutcomeCannotOpen, gState.workPath);
  if (earlier != EarlierLog::None) return false;
  // No earlier uninstaller to add to: the program is written, but no log goes into it.
  gState.uninstallerPath[0] = 0;
  return true;
}

// True when the extraction puts the entry at its destination: not a file used in place
// beside the setup program, and meant for the running Windows.
bool IsInstalledHere(const u8* entry) {
  return !(FileEntryFlags(entry) & SourceResident) &&
         EntryAppliesTo(entry, gState.osClass);
}

// True when the uninstall log records the entry once it is installed: a folder entry always,
// a file unless it has NoUninstall.
bool WouldBeRecorded(const u8* entry) {
  u32 flags = FileEntryFlags(entry);
  return (flags & FolderEntry) || !(flags & NoUninstall);
}

// Finds the next entry with a destination. False at the end of the table, on a damaged
// table, or at a destination that cannot be made or recorded (outcome set).
bool NextEntryWithDestination(Step* step) {
  for (;;) {
    step->entry = TakeNextEntry();
    if (!step->entry) return false;
    step->kind = FileEntryKind(step->entry);
    SetFileEntryStatus(step->entry, StatusNone);
    i32 destination = GetDestinationPath(step->entry);
    step->inUse = destination == kDestinationInUse;
    if (IsInstalledHere(step->entry)) {
      if (destination < 0) {
        RefuseDestination(step->entry);
        return false;
      }
      // Installing what the uninstall log cannot record would leave a product whose
      // uninstaller reads its log as damaged and removes nothing.
      if (WouldBeRecorded(step->entry) && !IsRecordableDestination(gState.workPath)) {
        SetOutcome(kOutcomeCannotCreate, gState.workPath);
        return false;
      }
    }
    if (!gState.workPath[0]) continue;
    if ((step->kind & UninstallerEntry) && !NoteUninstaller()) {
      if (gState.outcomeCode != 0) return false;
      continue;
    }
    return true;
  }
}

// A folder entry creates its folder: the whole path, whether or not the package ends it
// with "\".
void CreateEntryFolder() {
  char folder[kPathCapacity];
  CopyText(folder, gState.workPath, kPathCapacity);
  AddBackslash(folder);
  CreateFolderPath(folder);
}

// True when the existing destination stays as it is: OnlyIfAbsent and a file is there, or the
// destination is in use and already holds exactly the entry's bytes. False with the outcome
// set when an OnlyIfAbsent destination cannot be looked up.
bool KeepsExistingFile(const Step& step) {
  const char* destination = gState.workPath;
  if (FileEntryFlags(step.entry) & OnlyIfAbsent) {
    u32 error = 0;
    Presence presence = LookUpPresence(destination, &error);
    if (presence == Presence::Unknown) FailPresenceLookUp(destination, error);
    if (presence == Presence::Present) return true;
  } else if (step.inUse) {
    return ExistingFileMatches(destination, FileEntrySize(step.entry),
                               FileEntryChecksum(step.entry));
  }
  return false;
}

// What follows once an entry was processed without an error.
void FinishEntry(const Step& step) {
  u8* entry = step.entry;
  if (step.kind & UninstallerEntry) {
    // An uninstaller in use (another language's, still running) is replaced at the restart
    // by its work file: the log must go into that file, or it is lost with the old one.
    if (FileEntryStatus(entry) == StatusAtRestart)
      CopyText(gState.uninstallerLogFile, gState.tempFilePath, kPathCapacity);
    SetFileEntryStatus(entry, StatusNone);
  }
  gState.tempFilePath[0] = 0;  // the work file now belongs to the entry or to the restart
  EntryStatus status = FileEntryStatus(entry);
  u32 flags = FileEntryFlags(entry);
  DestinationKind kind = FileEntryDestinationKind(entry);
  if (CountsAsSharedFile(kind, flags, status)) CountSharedFile(gState.workPath);
  bool placed = status == StatusReplaced || status == StatusNew;
  const char* logged = placed || status == StatusDeferred ? "installed: "
                       : status == StatusAtRestart        ? "at restart: "
                       : status == StatusUnchanged        ? "kept: "
                                                          : nullptr;
  if (logged) LogLine(logged, gState.workPath);
  if (kind == DestinationFonts && placed) InstallFont(gState.workPath);
  if ((flags & SelfRegister) && RegistersAfterCopy(status, gState.forceRegister) &&
      !RegisterComponent(entry))
    SetOutcome(kOutcomeAccessDenied, gState.workPath);
  if (flags & ScreenSaver) gState.screenSaverEntry = entry;
  if (flags & SystemComponent) gState.componentsStarted = true;
}

}  // namespace

// On entry StartInstallation has prepared the run (entryIndex -1, currentEntry the first
// entry, package source open). On exit one entry has been handled or the loop has ended;
// see extract_next_step.h. No state but the install state's position survives a call.
i32 ExtractNextStep() {
  if (gState.downloadsNeeded) {
    i32 fetched = DownloadNextQueued();
    if (fetched >= 0) return fetched;
    if (!EndDownloadPhase()) return 0;
  }
  gState.tempFilePath[0] = 0;
  Step step = {};
  if (!NextEntryWithDestination(&step)) return Stop();
  u32 end = EntryEndPercent(gState.entryIndex, gState.entryCount);
  u32 flags = FileEntryFlags(step.entry);
  if ((flags & SourceResident) || !EntryAppliesTo(step.entry, gState.osClass)) {
    SetProgress(end);
    return 1;
  }
  if (flags & FolderEntry) {
    CreateEntryFolder();
    SetProgress(end);
    return 1;
  }
  if (KeepsExistingFile(step)) {
    SetFileEntryStatus(step.entry, StatusUnchanged);
  } else if (gState.outcomeCode != 0) {
    return Stop();
  } else if (!WriteWorkFile(step.entry, step.kind) || !PlaceWorkFile(step.entry, step.inUse)) {
    return Stop();
  }
  if (gState.outcomeCode != kOutcomeSuccess) return Stop();
  FinishEntry(step);
  if (gState.outcomeCode != kOutcomeSuccess) return 0;
  SetProgress(end);
  return 1;
}

}  // namespace lading
