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
#pragma once

#include "platform/types.h"

namespace lading {
namespace file_entry {

constexpr u32 kFixedSize = 46;
constexpr u32 kRecordSizeAt = 0;
constexpr u32 kFlagsAt = 8;
constexpr u32 kDestinationKindAt = 16;
constexpr u32 kVersionBlockSize = 20;
constexpr u32 kFileTimesSize = 24;

constexpr u32 CheckVersion = 0x00000002;
constexpr u32 CheckLanguage = 0x00000004;
constexpr u32 HasFileTimes = 0x00000008;
constexpr u32 SourceResident = 0x00000100;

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

}  // namespace lading
