#include "install/extraction/downloads.h"

#include "core/install_state.h"
#include "core/outcome.h"
#include "core/page_sequence.h"
#include "core/paths.h"
#include "folders/system_folders.h"
#include "formats/package_format.h"
#include "install/extraction/download_names.h"
#include "install/extraction/internet_download.h"
#include "messages/progress_display.h"
#include "messages/text_table.h"
#include "package/file_entry.h"
#include "package/package_fields.h"
#include "platform/memory.h"
#include "platform/text.h"

namespace lading {
namespace {

constexpr u32 kLastFolderNumber = 998;
constexpr u32 kAddressCapacity = 1024;

// Chooses the first "velltmp<n>" that is not a folder yet and creates it. False with outcome
// 12, or 17 naming the last candidate, when there is none or it cannot be made.
bool CreateDownloadFolder() {
  char* folder = static_cast<char*>(AllocateZeroed(kPathCapacity));
  if (!folder) {
    SetOutcome(kOutcomeNoMemory, nullptr);
    return false;
  }
  char temp[kPathCapacity];
  bool named = LookupTempFolder(temp), found = false;
  for (u32 n = 1; named && !found && n <= kLastFolderNumber; ++n) {
    named = FormDownloadFolderName(folder, kPathCapacity, temp, n);
    found = named && !IsExistingFolder(folder);
  }
  bool created = found && CreateFolder(folder);
  if (created && AppendText(folder, "\\", kPathCapacity)) {
    gState.downloadFolder = folder;
    return true;
  }
  SetOutcome(kOutcomeCannotCreate, folder);
  if (created) RemoveFolder(folder);
  Release(folder);
  return false;
}

// Stores the piece at `address` in `target`: a copy for a "file://" address, else WinINet.
bool DownloadFile(const char* address, const char* target, u32 expectedLength, u32 from, u32 to) {
  if (!StartsWithNoCase(address, "file://"))
    return DownloadOverInternet(address, target, expectedLength, from, to);
  char source[kPathCapacity];
  if (!FileAddressToPath(address, source, sizeof source)) return false;
  RemoveFile(target);  // an earlier attempt's part
  return CopyWholeFile(source, target);
}

}  // namespace

void QueueDownload(const u8* entry) {
  u32 slots = 2 * gState.entryCount + 2;
  if (!gState.downloadQueue) {
    if (gState.entryCount > 0x0FFFFFFF) return;
    gState.downloadQueue = static_cast<const u8**>(AllocateZeroed(slots * sizeof(u8*)));
    gState.downloadQueueLength = 0;
    gState.downloadTotal = 0;
    if (!gState.downloadQueue) return;
  }
  for (u32 i = 0; i < gState.downloadQueueLength; ++i)
    if (gState.downloadQueue[i] == entry) return;
  if (gState.downloadQueueLength + 1 >= slots) return;  // the last slot closes the queue
  gState.downloadQueue[gState.downloadQueueLength++] = entry;
  gState.downloadTotal += ReadU32(entry + kEntryPackedSizeAt);
}

void CloseDownloadQueue() {
  if (gState.downloadQueue) gState.downloadQueue[gState.downloadQueueLength] = nullptr;
  gState.downloadQueueNext = 0;
  gState.downloadDone = 0;
}

// A piece skipped here (no queue) is fetched by the file phase when its entry is written.
i32 DownloadNextQueued() {
  if (!gState.downloadQueue || gState.downloadQueueNext >= gState.downloadQueueLength) return -1;
  const u8* entry = gState.downloadQueue[gState.downloadQueueNext++];
  const char* caption = GetText(kProgressPage, 2);
  if (caption && caption[0]) ShowCurrentFile(FileEntryString(entry, NameString));
  u32 total = gState.downloadTotal;
  u32 lower = PercentBetween(0, 100, gState.downloadDone, total);
  gState.downloadDone += ReadU32(entry + kEntryPackedSizeAt);
  FileHandle piece = FetchPiece(entry, lower, PercentBetween(0, 100, gState.downloadDone, total));
  if (!IsValidFile(piece)) return 0;
  CloseFile(&piece);
  return 1;
}

FileHandle FetchPiece(const u8* entry, u32 from, u32 to) {
  if (!gState.downloadFolder && !CreateDownloadFolder()) return InvalidFile();
  u32 offset = ReadU32(entry + kEntryDataOffsetAt);
  char piece[kPathCapacity];
  char address[kAddressCapacity];
  const char* location = SettingsText(kSettingsDownloadLocationAt);
  if (!FormPieceName(piece, sizeof piece, gState.downloadFolder, offset)) {
    SetOutcome(kOutcomeCannotCreate, gState.downloadFolder);
    return InvalidFile();
  }
  FileHandle file = OpenExistingFile(piece, OpenMode::ReadShared);
  if (!IsValidFile(file)) {
    bool formed = FormPieceName(address, sizeof address, location ? location : "", offset);
    if (!formed ||
        !DownloadFile(address, piece, ReadU32(entry + kEntryPackedSizeAt), from, to)) {
      if (!UserCancelled()) SetOutcome(kOutcomeCannotOpen, address);
      return InvalidFile();
    }
    file = OpenExistingFile(piece, OpenMode::ReadShared);
    if (!IsValidFile(file)) {
      SetOutcome(kOutcomeCannotOpen, piece);
      return InvalidFile();
    }
  }
  SetProgress(to);
  return file;
}

void RemoveDownloadFolder() {
  Release(gState.downloadQueue);
  char* folder = gState.downloadFolder;
  if (!folder) return;
  char pattern[kPathCapacity];
  char piece[kPathCapacity];
  char name[kPathCapacity];
  CopyText(pattern, folder, sizeof pattern);
  if (AppendText(pattern, "*.bin", sizeof pattern)) {
    // Deleting a file ends its match, so the first match is asked for again each time; a file
    // that cannot be deleted ends the loop rather than being found for ever.
    while (FindFirstMatchName(pattern, name, sizeof name)) {
      CopyText(piece, folder, sizeof piece);
      if (!AppendText(piece, name, sizeof piece) || !RemoveFile(piece)) break;
    }
  }
  RemoveBackslash(folder);
  RemoveFolder(folder);
  Release(gState.downloadFolder);
}

}  // namespace lading
