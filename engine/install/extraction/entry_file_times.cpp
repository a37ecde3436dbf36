#include "install/extraction/entry_file_times.h"

#include "formats/package_format.h"
#include "package/file_entry.h"

namespace lading {
namespace {

// The entry's three FILETIMEs (creation, last access, last write), or null when its flags
// announce none or they do not lie inside the entry.
const u8* FileTimesOf(const u8* entry) {
  u32 flags = FileEntryFlags(entry);
  if (!(flags & HasFileTimes)) return nullptr;
  u32 at = kFileEntryFixedSize;
  if (flags & (CheckVersion | CheckLanguage))
    at += kVersionBlockSize;
  if (FileEntryRecordSize(entry) < at + kFileTimesSize) return nullptr;
  return entry + at;
}

}  // namespace

void ApplyFileTimes(const u8* entry, FileHandle output) {
  const u8* times = FileTimesOf(entry);
  if (!times) return;
  FileTime creation = {ReadU32(times), ReadU32(times + 4)};
  FileTime lastAccess = {ReadU32(times + 8), ReadU32(times + 12)};
  FileTime lastWrite = {ReadU32(times + 16), ReadU32(times + 20)};
  SetFileTimes(output, creation, lastAccess, lastWrite);
}

}  // namespace lading
