#include "package/file_entry.h"

#include "core/install_state.h"
#include "messages/text_table.h"

namespace lading {

u32 FileEntryRecordSize(const u8* entry) { return ReadU32(entry + file_entry::kRecordSizeAt); }
u32 FileEntryFlags(const u8* entry) { return ReadU32(entry + file_entry::kFlagsAt); }
u32 FileEntryDestinationKind(const u8* entry) {
  return ReadU32(entry + file_entry::kDestinationKindAt);
}

const char* FileEntryString(const u8* entry, u32 index) {
  u32 size = FileEntryRecordSize(entry);
  u32 flags = FileEntryFlags(entry);
  u32 at = file_entry::kFixedSize;
  if (flags & (file_entry::CheckVersion | file_entry::CheckLanguage))
    at += file_entry::kVersionBlockSize;
  if (flags & file_entry::HasFileTimes) at += file_entry::kFileTimesSize;
  // A recordSize below the fixed part makes `at` lie past the end: FindPackedString then
  // finds nothing and the name reads as empty.
  return FindPackedString(entry, size, at, index);
}

bool FileEntryFits(const u8* entry, const u8* tableEnd) {
  if (entry >= tableEnd) return false;
  u32 available = static_cast<u32>(tableEnd - entry);
  if (available < file_entry::kFixedSize) return false;
  u32 size = FileEntryRecordSize(entry);
  return size >= file_entry::kFixedSize && size <= available;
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
