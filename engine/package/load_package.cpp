#include "formats/package_format.h"
#include "package/package.h"
#include "package/record_checks.h"
#include "package/screen_choice.h"
#include "platform/memory.h"
#include "platform/text.h"
#include "core/install_state.h"
#include "core/outcome.h"
#include "messages/messages.h"
#include "messages/text_table.h"

namespace lading {
namespace {

static_assert(kLanguageSectionOffsetsAt == kSectionOffsetsAt, "text lookup reads the same table");
static_assert(kLanguageSectionCount == kTextSections, "13 text sections");

// What the record walk has found so far.
struct LoadProgress {
  i32 group;                // current language group, -1 before the first LanguageChunk
  i32 backgroundCountdown;  // BackgroundBitmapChunk records to pass before the chosen one
  bool complete;
  u32 languageToSelect;
  u32 fileSize;
};

bool IsContinuation() { return gState.resumeLanguage != 0; }

// Reads the record into `slot`, replacing what an earlier record of the same kind left there.
bool ReadInto(FileHandle* file, const ChunkHeader& header, u8** slot, u32* size) {
  Release(*slot);
  return ReadChunk(file, header, slot, size) == ChunkRead;
}

bool ReadGroupRecord(FileHandle* file, const ChunkHeader& header, const LoadProgress& progress,
                     u8** slots, u32* sizes) {
  // A per-language record before the first LanguageChunk has no group to belong to.
  if (progress.group < 0) return false;
  return ReadInto(file, header, &slots[progress.group], &sizes[progress.group]);
}

bool ReadSettings(FileHandle* file, const ChunkHeader& header) {
  for (u32 page = 0; page < kPageCount; ++page) gState.pageLayouts[page] = nullptr;
  if (!ReadInto(file, header, &gState.settings, &gState.settingsSize)) return false;
  if (!CheckSettingsRecord(gState.settings, gState.settingsSize)) return false;
  for (u32 page = 0; page < kPageCount; ++page) {
    u32 offset = ReadU32(gState.settings + kSettingsPageLayoutsAt + 4 * page);
    gState.pageLayouts[page] = offset ? gState.settings + offset : nullptr;
  }
  return true;
}

bool ReadLanguage(FileHandle* file, const ChunkHeader& header, LoadProgress* progress) {
  if (progress->group + 1 >= static_cast<i32>(kMaxLanguages)) return false;
  i32 group = ++progress->group;
  if (!ReadInto(file, header, &gState.languageRecords[group], &gState.languageRecordSizes[group]))
    return false;
  const u8* record = gState.languageRecords[group];
  u32 size = gState.languageRecordSizes[group];
  if (!CheckLanguageRecord(record, size)) return false;
  Release(gState.languageFolders[group]);
  gState.languageFolders[group] = static_cast<char*>(AllocateZeroed(kPathCapacity));
  if (!gState.languageFolders[group]) return false;
  DefaultFolder(record, size);
  CopyText(gState.languageFolders[group], gState.installFolder, kPathCapacity);
  return true;
}

bool ReadFileTable(FileHandle* file, const ChunkHeader& header, const LoadProgress& progress) {
  if (!ReadGroupRecord(file, header, progress, gState.fileTables, gState.fileTableSizes))
    return false;
  return CheckFileTable(gState.fileTables[progress.group], gState.fileTableSizes[progress.group]);
}

bool ReadSinglePage(FileHandle file, const ChunkHeader& header, LoadProgress* progress) {
  u8 data[kSinglePageMinSize];
  if (header.length < kSinglePageMinSize || !ReadExact(file, data, sizeof data)) return false;
  gState.singlePagePackage = true;
  gState.forcedPage = ReadU16(data + kSinglePagePageAt);
  progress->languageToSelect = ReadU16(data + kSinglePageLanguageAt);
  progress->complete = true;
  return true;
}

bool ReadScreenSizes(FileHandle* file, const ChunkHeader& header, LoadProgress* progress) {
  u8* sizes = nullptr;
  u32 size = 0;
  if (ReadChunk(file, header, &sizes, &size) != ChunkRead) return false;
  bool valid = size >= kScreenSizesAt;
  u32 count = valid ? ReadU32(sizes + kScreenSizeCountAt) : 0;
  valid = valid && count <= (size - kScreenSizesAt) / kScreenSizeEntrySize;
  if (valid)
    progress->backgroundCountdown =
        ChooseScreenSize(sizes + kScreenSizesAt, count, gState.screenWidth, gState.screenHeight);
  Release(sizes);
  return valid;
}

bool ReadBackground(FileHandle* file, const ChunkHeader& header, LoadProgress* progress) {
  if (progress->backgroundCountdown > 0)
    --progress->backgroundCountdown;
  else if (progress->backgroundCountdown == 0) {
    progress->backgroundCountdown = -1;
    return ReadInto(file, header, &gState.backgroundBitmap, &gState.backgroundBitmapSize);
  }
  return true;
}

// The page bitmaps record: u32 count, then that many offsets of bitmaps inside the record.
bool CheckPageBitmaps(const u8* data, u32 size) {
  if (size < kPageBitmapOffsetsAt) return false;
  u32 count = ReadU32(data + kPageBitmapCountAt);
  if (count > (size - kPageBitmapOffsetsAt) / 4) return false;
  for (u32 i = 0; i < count; ++i)
    if (ReadU32(data + kPageBitmapOffsetsAt + 4 * i) >= size) return false;
  return true;
}

bool HandleRecord(FileHandle* file, const ChunkHeader& header, LoadProgress* progress) {
  switch (header.id) {
    case SettingsChunk:
      return ReadSettings(file, header);
    case PageBitmapsChunk:
      if (IsContinuation()) return true;
      return ReadInto(file, header, &gState.pageBitmaps, &gState.pageBitmapsSize) &&
             CheckPageBitmaps(gState.pageBitmaps, gState.pageBitmapsSize);
    case BackgroundBitmapChunk:
      return IsContinuation() || ReadBackground(file, header, progress);
    case BackgroundTitleChunk:
      return ReadInto(file, header, &gState.backgroundTitle, &gState.backgroundTitleSize) &&
             IsTextInside(gState.backgroundTitle, gState.backgroundTitleSize, 0);
    case FileTableChunk:
      return ReadFileTable(file, header, *progress);
    case SinglePageChunk:
      return ReadSinglePage(*file, header, progress);
    case TitleStyleChunk:
      return ReadInto(file, header, &gState.titleStyle, &gState.titleStyleSize) &&
             gState.titleStyleSize >= kTitleStyleSize;
    case LanguageChunk:
      return ReadLanguage(file, header, progress);
    case UninstallerChunk:
      return ReadInto(file, header, &gState.uninstallerImage, &gState.uninstallerSize);
    case IniEntriesChunk:
      return ReadGroupRecord(file, header, *progress, gState.iniEntries, gState.iniEntrySizes);
    case RegistryEntriesChunk:
      return ReadGroupRecord(file, header, *progress, gState.registryEntries,
                             gState.registryEntrySizes);
    case FileEditsChunk:
      return ReadGroupRecord(file, header, *progress, gState.fileEdits, gState.fileEditSizes);
    case UninstallDataChunk:
      return ReadGroupRecord(file, header, *progress, gState.uninstallData,
                             gState.uninstallDataSizes);
    case ScreenSizesChunk:
      return IsContinuation() || ReadScreenSizes(file, header, progress);
    case UninstallDetailsChunk:
      // Its values are checked one by one where they are written.
      return IsContinuation() ||
             ReadInto(file, header, &gState.uninstallDetails, &gState.uninstallDetailsSize);
    default:
      return true;  // 5177, 5180, 5187 and unknown ids are passed over
  }
}

// The payload record ends the chain: u32 N after its header, then N bytes (the header's own
// length field is not read). `at` is the offset just after the header.
bool ReadPayloadRecord(FileHandle file, u32 at, LoadProgress* progress) {
  u8 field[kPayloadCountSize];
  if (at > 0xFFFFFFFFu - kPayloadCountSize || !ReadExact(file, field, sizeof field)) return false;
  u32 count = ReadU32(field);
  gState.payloadStart = at;
  gState.payloadDataStart = at + kPayloadCountSize;
  gState.volumeIndex = 0;
  gState.volumeSize = count;
  gState.volumeRemaining = count;
  gState.volumeBase = 0;
  if (IsContinuation())
    progress->complete |= progress->fileSize == gState.payloadDataStart;
  else
    progress->complete |= static_cast<uint64_t>(progress->fileSize) >=
                          static_cast<uint64_t>(gState.payloadDataStart) + count;
  return true;
}

// Walks the records from the magic to the payload record.
bool ReadRecords(FileHandle* file, LoadProgress* progress) {
  progress->fileSize = FileSize(*file);
  if (progress->fileSize == 0xFFFFFFFFu) return false;
  u32 at = FindPackage(*file);
  if (!at || !SeekFile(*file, at)) return false;
  for (;;) {
    ChunkHeader header;
    if (!ReadChunkHeader(*file, &header)) return false;
    at += kChunkHeaderSize;
    if (header.id == PayloadChunk) return ReadPayloadRecord(*file, at, progress);
    if (header.length == 0) continue;
    // A length reaching past the file would also wrap the next position round to an earlier
    // record, and the walk would never end.
    if (header.length > progress->fileSize - at) return false;
    u32 next = at + header.length;
    if (!HandleRecord(file, header, progress)) return false;
    if (!SeekFile(*file, next)) return false;
    at = next;
  }
}

}  // namespace

// On entry sourcePath names the setup file and the shared path buffers (packagePath,
// installFolder, scratchPath) are allocated. On exit, when true, every record is loaded and
// checked, the payload is complete and a language is selected. On false nothing of the
// package is kept; a package whose payload is incomplete has shown text 7.31 first.
bool LoadPackage() {
  if (!gState.sourcePath || !gState.packagePath || !gState.installFolder || !gState.scratchPath)
    return false;
  FreePackage();
  gState.installFolder[0] = 0;  // the first language's default folder starts from nothing
  CopyText(gState.packagePath, gState.sourcePath, kPathCapacity);
  FileHandle file = OpenExistingFile(gState.packagePath, OpenMode::ReadShared);
  if (!IsValidFile(file)) return false;
  LoadProgress progress = {-1, -1, false, 0, 0};
  bool loaded = ReadRecords(&file, &progress);
  CloseFile(&file);
  gState.languageCount = static_cast<u32>(progress.group + 1);
  // A package without settings or languages, or naming a language it does not have, cannot
  // show a single page.
  loaded = loaded && gState.settings && gState.languageCount > 0 &&
           progress.languageToSelect < gState.languageCount;
  if (!loaded) {
    FreePackage();
    return false;
  }
  SelectLanguage(static_cast<i32>(progress.languageToSelect));
  if (progress.complete) return true;
  const char* text = GetText(kMessageSection, kOutcomeInvalidData);
  if (*text) ShowMessage(text, kNoticeStyle);
  FreePackage();
  return false;
}

}  // namespace lading
