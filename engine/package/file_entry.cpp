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

}  // namespace lading
