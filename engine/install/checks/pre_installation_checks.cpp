#include "install/checks/pre_installation_checks.h"
#include "install/checks/required_file.h"

#include "install/replacement/ask_replace_newer.h"
#include "install/extraction/destination_path.h"
#include "install/extraction/destination_presence.h"
#include "install/checks/disk_free.h"
#include "install/checks/disk_space_check.h"
#include "install/extraction/downloads.h"
#include "package/entry_fields.h"
#include "install/replacement/file_compare.h"
#include "package/file_entry.h"
#include "install/checks/folder_checks.h"
#include "core/outcome.h"
#include "install/checks/other_languages.h"
#include "package/package_fields.h"
#include "platform/file.h"
#include "core/install_state.h"

namespace lading {
namespace {

// Bits an entry loses when it does not apply to the running Windows: nothing is registered,
// run or insisted on for a file that is not installed.
constexpr u32 kInapplicableBits = ReplaceAtOnce | ScreenSaver |
                                  SelfRegister | RunAfterInstallBits;

bool IsScanned(const u8* entry) {
  return !(FileEntryFlags(entry) & (SourceResident | FolderEntry)) &&
         !(FileEntryKind(entry) & UninstallerEntry);
}

void QueueEntryAndBase(const u8* entry) {
  gState.downloadsNeeded = true;
  QueueDownload(entry);
  if (!(FileEntryKind(entry) & DeltaEntry)) return;
  const u8* base = FileEntryOfLanguage(ReadU16(entry + kEntryDataListAt),
                                       ReadU32(entry + kEntryDataIndexAt));
  if (base && (FileEntryFlags(base) & Download)) QueueDownload(base);
}

void ScanEntry(u8* entry) {
  u32 flags = FileEntryFlags(entry);
  if (!EntryAppliesTo(entry, gState.osClass)) {
    SetFileEntryFlags(entry, flags & ~kInapplicableBits);
    return;
  }
  bool inUse = GetDestinationPath(entry) == kDestinationInUse;
  const char* destination = gState.workPath;
  if (!destination[0]) return;
  // A destination that cannot be looked up is left to the extraction, which fails it.
  u32 error = 0;
  if ((flags & OnlyIfAbsent) && LookUpPresence(destination, &error) != Presence::Absent)
    return;
  u32 checksum = FileEntryChecksum(entry);
  if (inUse && checksum != 0 && ExistingFileMatches(destination, FileEntrySize(entry), checksum))
    return;
  if ((flags & (CheckVersion | CheckLanguage)) && !AskReplaceNewer(entry)) {
    SetFileEntryFlags(entry, flags | OnlyIfAbsent);
    return;
  }
  if (flags & Download) QueueEntryAndBase(entry);
}

}  // namespace

void ScanFileTable() {
  FileTableWalk walk = WalkCurrentFileTable();
  while (u8* entry = NextFileEntry(&walk))
    if (IsScanned(entry)) ScanEntry(entry);
}

// On entry the package is loaded and a language selected. On exit, when true, the folder
// exists with its final "\" in installFolder and is the current directory (unless the folder
// page checked it before), and the table is scanned; when false, outcomeCode says why.
bool RunPreInstallationChecks() {
  gState.entryIndex = -1;
  gState.currentEntry = gState.firstEntry;
  gState.outcomeCode = kOutcomeSuccess;
  if (!CheckRequiredFile()) {
    SetOutcome(kOutcomeRequiredFileMissing, nullptr);
    return false;
  }
  gState.requiredFileChecked = true;
  if (!gState.folderChecked) {
    i32 folder = PrepareInstallFolder();
    if (folder != 0) {
      SetOutcome(folder, nullptr);
      return false;
    }
    // No question here: the folder page asks about the space; a silent setup just fails.
    u32 space = CheckDiskSpace();
    if (space & kSpaceShort) {
      SetOutcome(kOutcomeDiskFull, nullptr);
      return false;
    }
    if (space & kReplaceAtOnceInUse) {
      SetOutcome(kOutcomeInUse, nullptr);  // CheckDiskSpace named the file
      return false;
    }
    gState.folderChecked = true;
  }
  if (SettingsFlags() & RemoveOtherLanguages) RemoveOtherLanguageInstallations();
  ScanFileTable();
  if (gState.downloadsNeeded) CloseDownloadQueue();
  return true;
}

}  // namespace lading
