/*
 * Walks the current file table once, adding each counted file to a SpaceTally at full size or by
 * its growth over the existing destination file, then compares the tally with the free KB. The
 * same walk marks existing fonts, notes read-only destinations and finds ReplaceAtOnce files in
 * use.
 */
#include "install/extraction/destination_path.h"
#include "install/extraction/file_lock.h"
#include "install/checks/disk_free.h"
#include "install/checks/disk_space_check.h"
#include "install/checks/disk_space.h"
#include "package/entry_fields.h"
#include "package/file_entry.h"
#include "core/outcome.h"
#include "package/package_fields.h"
#include "platform/file.h"
#include "core/install_state.h"

namespace lading {
namespace {

struct SpaceScan {
  SpaceTally tally;
  u32 result;
};

// Entries flagged SourceResident or FolderEntry, or not meant for this OS class, add nothing.
bool IsCounted(const u8* entry) {
  return !(FileEntryFlags(entry) & (SourceResident | FolderEntry)) &&
         EntryAppliesTo(entry, gState.osClass);
}

void CountEntry(u8* entry, SpaceScan* scan) {
  u32 flags = FileEntryFlags(entry);
  u32 size = FileEntrySize(entry);
  bool font = FileEntryDestinationKind(entry) == DestinationFonts;
  bool replaceAtOnce = (flags & ReplaceAtOnce) != 0;
  // With FullSizeSpaceCheck each file counts whole, except fonts and ReplaceAtOnce files, whose
  // destination must still be looked at.
  if ((CurrentLanguageFlags() & FullSizeSpaceCheck) && !font && !replaceAtOnce) {
    TallyFile(&scan->tally, size, -1);
    return;
  }
  bool inUse = GetDestinationPath(entry) == kDestinationInUse;
  const char* destination = gState.workPath;
  if (!destination[0]) {
    TallyFile(&scan->tally, size, size);  // only the largest file takes note of it
    return;
  }
  u32 existingSize = 0;
  u32 attributes = 0;
  if (!FindFirstMatch(destination, &existingSize, &attributes)) {
    TallyFile(&scan->tally, size, -1);
  } else {
    // Only growth counts: with 4 KB clusters, 5000 bytes over an existing 3000 needs 8192 - 4096 =
    // 4096 more.
    TallyFile(&scan->tally, size, existingSize);
    // An existing font belongs to the system: the uninstaller must not remove it.
    if (font)
      SetFileEntryFlags(entry, flags | NoUninstall);
    else if (attributes & kAttributeReadOnly)
      gState.readOnlyFilesFound = true;
  }
  // The bit is tested first, so only the first in-use file is named and later ones skip
  // IsFileLocked.
  if (replaceAtOnce && !(scan->result & kReplaceAtOnceInUse) &&
      (inUse || IsFileLocked(destination))) {
    scan->result |= kReplaceAtOnceInUse;
    NameCurrentFile(destination);  // the file that outcome 10 names
  }
}

}  // namespace

u32 CheckDiskSpace() {
  u32 clusterKB = 1;
  i32 freeKB = DiskFreeKB(gState.installFolder, &clusterKB);
  return CheckDiskSpaceWith(freeKB, clusterKB);
}

u32 CheckDiskSpaceWith(i32 freeKB, u32 clusterKB) {
  SpaceScan scan;
  StartSpaceTally(&scan.tally, clusterKB);
  scan.result = 0;
  // Cleared first so that only this walk's entries can set it.
  gState.readOnlyFilesFound = false;
  FileTableWalk walk = WalkCurrentFileTable();
  while (u8* entry = NextFileEntry(&walk))
    if (IsCounted(entry)) CountEntry(entry, &scan);
  if (SpaceIsShort(scan.tally, freeKB)) scan.result |= kSpaceShort;
  return scan.result;
}

}  // namespace lading
