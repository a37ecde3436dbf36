#include "package/file_entry.h"

#include "core/install_state.h"
#include "messages/text_table.h"

namespace lading {

u32 FileEntryRecordSize(const u8* entry) { return ReadU32(entry + kEntryRecordSizeAt); }
u32 FileEntryFlags(const u8* entry) { return ReadU32(entry + kEntryFlagsAt); }
DestinationKind FileEntryDestinationKind(const u8* entry) {
  return static_cast<DestinationKind>(ReadU32(entry + kEntryDestinationKindAt));
}

const char* FileEntryString(const u8* entry, u32 index) {
  u32 size = FileEntryRecordSize(entry);
  u32 flags = FileEntryFlags(entry);
  u32 at = kFileEntryFixedSize;
  if (flags & (CheckVersion | CheckLanguage))
    at += kVersionBlockSize;
  if (flags & HasFileTimes) at += kFileTimesSize;
  // A recordSize below the fixed part makes `at` lie past the end: FindPackedString then
  // finds nothing and the name reads as empty.
  return FindPackedString(entry, size, at, index);
}

bool FileEntryFits(const u8* entry, const u8* tableEnd) {
  if (entry >= tableEnd) return false;
  u32 available = static_cast<u32>(tableEnd - entry);
  if (available < kFileEntryFixedSize) return false;
  u32 size = FileEntryRecordSize(entry);
  return size >= kFileEntryFixedSize && size <= available;
}

bool CurrentFileTable(const u8** firstEntry, const u8** tableEnd, u32* entryCount) {
  i32 language = gState.currentLanguage;
  if (language < 0 || language >= static_cast<i32>(kMaxLanguages)) return false;
  const u8* table = gState.fileTables[language];
  u32 size = gState.fileTableSizes[language];
  if (!table || size < 4) return false;
  // The table starts with its u32 count; the entries follow back to back.
  *firstEntry = table + 4;
  *tableEnd = table + size;
  *entryCount = ReadU32(table);
  return true;
}

FileTableWalk WalkFileTable(u32 language) {
  FileTableWalk walk = {nullptr, nullptr, 0};
  if (language >= kMaxLanguages) return walk;
  u8* table = gState.fileTables[language];
  u32 size = gState.fileTableSizes[language];
  if (!table || size < 4) return walk;
  // The table starts with its u32 count; the entries follow back to back.
  walk.next = table + 4;
  walk.end = table + size;
  walk.remaining = ReadU32(table);
  return walk;
}

FileTableWalk WalkCurrentFileTable() {
  i32 language = gState.currentLanguage;
  if (language < 0) return FileTableWalk{nullptr, nullptr, 0};
  return WalkFileTable(static_cast<u32>(language));
}

u8* NextFileEntry(FileTableWalk* walk) {
  if (walk->remaining == 0 || !FileEntryFits(walk->next, walk->end)) {
    walk->remaining = 0;
    return nullptr;
  }
  u8* entry = walk->next;
  walk->next += FileEntryRecordSize(entry);
  --walk->remaining;
  return entry;
}

}  // namespace lading
