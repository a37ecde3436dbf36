// Read access to one FileEntry of a FileTable (little-endian, variable length):
//
//   0  u32 recordSize        4  u16 kind/status     6  u16 shortcutValue
//   8  u32 flags            12  u32 fileOptions    16  u32 destinationKind
//  20  u32 checksum         24  u32 size           28  u32 dataOffset
//  32  u32 packedSize       36  u32 tempPath       40  u32 dataIndex
//  44  u16 dataList         46  versionBlock (20 bytes, flags 0x2 or 0x4)
//                               fileTimes (24 bytes, flags 0x8)
//                               ten NUL-terminated strings
//
// Every read stays inside the entry's own recordSize; the caller has made sure that
// recordSize bytes are there (FileEntryFits).
// The numbers are those of package/format.h; the names here are the ones installation uses.
#pragma once

#include "formats/package_format.h"
#include "platform/types.h"

namespace lading {
namespace file_entry {

constexpr u32 kFixedSize = kFileEntryFixedSize;
constexpr u32 kRecordSizeAt = kEntryRecordSizeAt;
constexpr u32 kFlagsAt = kEntryFlagsAt;
constexpr u32 kDestinationKindAt = kEntryDestinationKindAt;
constexpr u32 kVersionBlockSize = lading::kVersionBlockSize;
constexpr u32 kFileTimesSize = lading::kFileTimesSize;

constexpr u32 CheckVersion = lading::CheckVersion;
constexpr u32 CheckLanguage = lading::CheckLanguage;
constexpr u32 HasFileTimes = lading::HasFileTimes;
constexpr u32 SourceResident = lading::SourceResident;

// The strings of an entry by index.
constexpr u32 kNameString = 0;
constexpr u32 kCustomFolderString = 9;

}  // namespace file_entry

u32 FileEntryRecordSize(const u8* entry);
u32 FileEntryFlags(const u8* entry);
u32 FileEntryDestinationKind(const u8* entry);

// String `index` (0 to 9) of the entry, or the empty text when it does not end inside the
// entry's recordSize (or recordSize is smaller than the fixed part). Never null.
const char* FileEntryString(const u8* entry, u32 index);

// True when an entry starts at `entry`, has at least its fixed part and ends at or before
// `tableEnd`.
bool FileEntryFits(const u8* entry, const u8* tableEnd);

// The current language's FileTable as a range: its first entry and the end of the table.
// False when no table is loaded for the current language.
bool CurrentFileTable(const u8** firstEntry, const u8** tableEnd, u32* entryCount);

// A walk over the entries of one FileTable in order. It ends after the table's count of entries
// or at the first entry that does not fit inside the table, whichever comes first, so a damaged
// count or recordSize never leads a read outside the table.
struct FileTableWalk {
  u8* next;         // the entry to yield next
  const u8* end;    // the end of the table
  u32 remaining;    // entries the table's count still promises
};

// A walk over language `language`'s table; it yields nothing when no table is loaded.
FileTableWalk WalkFileTable(u32 language);
// A walk over the current language's table; it yields nothing when no table is loaded.
FileTableWalk WalkCurrentFileTable();
// The next entry of the walk (writable: installation keeps its flags and status in the
// table), or null at the end of the walk.
u8* NextFileEntry(FileTableWalk* walk);

}  // namespace lading
